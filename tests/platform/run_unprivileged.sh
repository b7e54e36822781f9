#!/usr/bin/env bash
# Runs a test binary as an unprivileged user when started as root (as CI is), since root
# reads any file whatever its mode; otherwise runs it as it is. The binary is run from a
# copy in a temporary folder, as the build folder may lie where that user cannot reach.
set -euo pipefail
binary=$1
shift
if [ "$(id -u)" -ne 0 ]; then
    exec "$binary" "$@"
fi
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
chmod 755 "$copy"
cp "$binary" "$copy/"
cd "$copy"
setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$copy/$(basename "$binary")" "$@"
