#!/usr/bin/env bash
# Whole-process figures: cold start of scenes 0, 1 and 11 to their first presented frame
# against the bare SDL program (in one hyperfine run, so the ratio is measured side by
# side), and the package size (stripped binary plus assets).
# usage: bench/whole_process.sh BUILD_DIR   (a Release build with thimble and thimble_bare_sdl)
set -euo pipefail
build=${1:?usage: bench/whole_process.sh BUILD_DIR}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
game="$build/thimble --offscreen --quit-after-first-frame --assets $root/assets --settings $work/settings.txt"
hyperfine -N --warmup 3 --runs 30 --export-markdown "$work/cold.md" \
    -n bare-sdl "$build/thimble_bare_sdl --offscreen" \
    -n scene-0 "$game --start 0" -n scene-1 "$game --start 1" -n scene-11 "$game --start 11" >/dev/null
cat "$work/cold.md"
strip -o "$work/thimble" "$build/thimble"
binary=$(stat -c %s "$work/thimble")
assets=$(du -sb --apparent-size "$root/assets" | cut -f1)
sounds=$(du -sb --apparent-size "$root/assets/sounds" | cut -f1)
echo
echo "| Package | Bytes |"
echo "|---|---|"
echo "| stripped binary | $binary |"
echo "| assets (of which sounds $sounds) | $assets |"
echo "| total | $((binary + assets)) |"
