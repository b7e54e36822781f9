#!/usr/bin/env bash
# Finishes a built web bundle for installing and playing offline: renders the home-screen
# icons from icon.svg and writes into sw.js the list of every file the service worker keeps,
# with a version made from their contents (a new build is a new cache).
# Usage: scripts/finish_web_bundle.sh BUNDLE_DIR   (after the game and the shell files are in it)
set -euo pipefail
bundle=${1:?usage: finish_web_bundle.sh BUNDLE_DIR}
cd "$bundle"
for f in index.html sw.js icon.svg; do
    [ -f "$f" ] || { echo "finish_web_bundle: $bundle has no $f" >&2; exit 1; }
done

for size in 192 512; do
    rsvg-convert --width "$size" --height "$size" icon.svg --output "icon-$size.png"
done

mapfile -t files < <(find . -type f ! -name sw.js -printf '%P\n' | LC_ALL=C sort)
version=$(sha256sum "${files[@]}" | sha256sum | cut -c1-16)
list=$(printf "'%s', " "${files[@]}")
list="[${list%, }]"
sed -i "s|^const BUNDLE = .*|const BUNDLE = { version: '$version', files: $list };|" sw.js
grep -q "version: '$version'" sw.js || { echo "finish_web_bundle: sw.js has no BUNDLE line to fill" >&2; exit 1; }
echo "web bundle $version: ${#files[@]} files kept for offline play"
