#!/usr/bin/env bash
# The package: every file the game loads (the stripped binary and the build's assets, links
# followed, the fonts as cut to the game's letters, with their licences), file by file for
# the fonts and texts and folder by folder for the rest, against the 3 MB target.
# usage: bench/package_size.sh BUILD_DIR   (a MinSizeRel build with thimble, as the package is built)
set -euo pipefail
build=${1:?usage: bench/package_size.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
strip -o "$work/thimble" "$build/thimble"
binary=$(stat -c %s "$work/thimble")
total=$binary
echo "| Package | Files | Bytes |"
echo "|---|---|---|"
echo "| thimble (stripped) | 1 | $binary |"
for folder in scenes prefabs sprites sounds; do
    bytes=$(find -L "$build/assets/$folder" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
    files=$(find -L "$build/assets/$folder" -type f | wc -l)
    echo "| assets/$folder/ | $files | $bytes |"
    total=$((total + bytes))
done
for folder in texts fonts; do
    while IFS= read -r file; do
        bytes=$(stat -L -c %s "$file")
        echo "| assets/$folder/$(basename "$file") | 1 | $bytes |"
        total=$((total + bytes))
    done < <(find -L "$build/assets/$folder" -type f | sort)
done
echo "| **total** | | **$total** ($(awk -v t="$total" 'BEGIN {printf "%.2f", t / 1000000}') MB; target under 3 MB) |"
