#!/usr/bin/env bash
# The same source and libraries give the same bundle: links the game a second time, into a
# scratch folder beside nothing but the first build's objects, and compares thimble.js,
# thimble.wasm and thimble.data byte for byte (so the service worker's version changes only
# when the game does). Usage: reproducible_test.sh BUNDLE_DIR   (exit 77: nothing to test)
set -euo pipefail
bundle=${1:?usage: reproducible_test.sh BUNDLE_DIR}
build=$(cd "$bundle/.." 2>/dev/null && pwd || true)
if [ ! -f "$bundle/index.html" ] || [ ! -f "$build/build.ninja" ]; then
    echo "no web build at $bundle: build it with scripts/web.sh --build-only" >&2
    [ -n "${THIMBLE_WEB_TEST_REQUIRED:-}" ] && exit 1 || exit 77
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for entry in "$build"/*; do
    [ "$(basename "$entry")" = bundle ] || ln -s "$entry" "$scratch/"
done
mkdir "$scratch/bundle"

# The link and the steps after it, as the build ran them, moved to the scratch folder.
link=$(ninja -C "$build" -t commands bundle/thimble.html | tail -n 1)
case "$link" in *thimble.html*) ;; *) echo "no link command for bundle/thimble.html in $build" >&2; exit 1 ;; esac
link=${link//"$build"/"$scratch"}
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
(cd "$scratch" && eval "$link") > "$scratch/link.log" 2>&1 || { cat "$scratch/link.log" >&2; exit 1; }

status=0
for f in thimble.js thimble.wasm thimble.data; do
    if cmp -s "$bundle/$f" "$scratch/bundle/$f"; then
        echo "same  $f ($(stat -c %s "$bundle/$f") bytes)"
    else
        echo "DIFFERS  $f: $(cmp "$bundle/$f" "$scratch/bundle/$f" || true)" >&2
        status=1
    fi
done
exit $status
