#!/usr/bin/env bash
# The browser build: installs any missing package, builds the web libraries (once, cached
# outside the clone by build-web-libs.sh), builds the bundle into build-web/bundle/ and serves
# it on 127.0.0.1, printing the address to open.
#
#   scripts/web.sh                 build and serve (port $THIMBLE_WEB_PORT, 8080 by default)
#   scripts/web.sh --build-only    build only (the tests use this)
#
# The bundle: index.html (the page, from src/platform/web/shell/shell.html), thimble.js,
# thimble.wasm, thimble.data (scenes, sprites, sounds, prefabs and fonts, preloaded) and the
# shell's other files. The page may call Module.ccall('thimble_state', 'string') for the
# game's state as JSON: the same facts as a script's `dump`.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-deps.sh
THIMBLE_PACKAGES+=("${THIMBLE_WEB_PACKAGES[@]}")
install_missing_packages

serve=1
case "${1:-}" in
    --build-only) serve=0 ;;
    "") ;;
    *) echo "usage: scripts/web.sh [--build-only]" >&2; exit 2 ;;
esac

# Each step says what it does; its output goes to a log in build-web/, shown when it fails.
source scripts/quietly.sh
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
echo "web build: the libraries (built once, then cached)"
libs="$(scripts/build-web-libs.sh)"
echo "web build: configuring (log in build-web/configure.log)"
quietly build-web/configure.log \
    emcmake cmake -G Ninja -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DTHIMBLE_WEB_LIBS="$libs"
echo "web build: compiling and linking the game (log in build-web/build.log)"
quietly build-web/build.log cmake --build build-web -j"${THIMBLE_JOBS:-$(nproc)}"
scripts/finish_web_bundle.sh build-web/bundle
echo "web bundle: build-web/bundle"

if [ "$serve" = 1 ]; then
    port="${THIMBLE_WEB_PORT:-8080}"
    echo "Open http://127.0.0.1:$port/ (Ctrl-C stops the server)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/bundle
fi
