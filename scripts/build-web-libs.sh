#!/usr/bin/env bash
# Builds SDL2, SDL2_image, SDL2_mixer, freetype, HarfBuzz, SDL2_ttf and tinyxml2 for the browser with emscripten,
# from Debian's own source packages, into a cache outside the clone. Prints the install prefix.
#
# The cache lives in ${THIMBLE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/thimble-web}: one prefix per
# emscripten version, and a stamp per library holding its options (and those built before it), so a
# rerun is instant and a changed option rebuilds that library and the ones after it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/quietly.sh"
cache="${THIMBLE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/thimble-web}"
jobs="${THIMBLE_JOBS:-$(nproc)}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

version="$(emcc --version)"
prefix="$cache/libs-$(echo "${version%%$'\n'*}" | sha256sum | cut -c1-12)"

log() { echo "build-web-libs: $*" >&2; }

packages=(libsdl2 libsdl2-image libsdl2-mixer freetype harfbuzz libsdl2-ttf tinyxml2)

# Source packages come through apt with a private configuration that adds deb-src lines
# for the machine's own Debian mirrors; nothing else is fetched.
fetch_sources() {
    local apt="$cache/apt" src="$cache/src"
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/archives/partial" "$src"
    : > "$apt/sources.list"
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >> "$apt/sources.list"
    fi
    rm -f "$apt/sources.list.d/"*
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        sed 's/^Types: .*$/Types: deb-src/' "$f" > "$apt/sources.list.d/$(basename "$f")"
    done
    for f in /etc/apt/sources.list.d/*.list; do
        [ -e "$f" ] || continue
        sed -n 's/^deb \(.*\)$/deb-src \1/p' "$f" > "$apt/sources.list.d/$(basename "$f")"
    done
    local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
                -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt" -o "Dir::Cache::archives=$apt/archives"
                -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
    log "fetching source packages (logs in $cache/fetch-*.log)"
    quietly "$cache/fetch-update.log" apt-get "${opts[@]}" -qq update
    (cd "$src" && quietly "$cache/fetch-source.log" apt-get "${opts[@]}" -qq source --download-only "${packages[@]}")
}

# Unpacks one source package (with Debian's patches applied) and prints its folder.
unpack() {
    local name="$1" src="$cache/src" dsc
    dsc="$(ls "$src/${name}"_*.dsc | sort -V | tail -1)"
    local dir="$src/unpacked/$(basename "$dsc" .dsc)"
    if [ ! -d "$dir" ]; then
        mkdir -p "$src/unpacked"
        quietly "$src/unpacked/$name.log" dpkg-source --no-check -x "$dsc" "$dir"
    fi
    echo "$dir"
}

chain=""
build() {
    local name="$1"; shift
    local dir stamp="$prefix/.stamp-$name"
    chain="$(echo "$chain $name $*" | sha256sum | cut -c1-16)"
    [ "$(cat "$stamp" 2>/dev/null)" = "$chain" ] && return 0
    dir="$(unpack "$name")"
    local logs="$cache/build/$name"-
    log "building $name (logs in ${logs}configure.log, build.log, install.log)"
    rm -rf "$cache/build/$name"
    quietly "${logs}configure.log" emcmake cmake -G Ninja -S "$dir" -B "$cache/build/$name" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@"
    quietly "${logs}build.log" cmake --build "$cache/build/$name" -j"$jobs"
    quietly "${logs}install.log" cmake --install "$cache/build/$name"
    echo "$chain" > "$stamp"
}

for package in "${packages[@]}"; do
    if ! ls "$cache/src/${package}"_*.dsc >/dev/null 2>&1; then
        fetch_sources
        break
    fi
done
mkdir -p "$prefix"

build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF
build libsdl2-image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SVG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DSDL2IMAGE_PNG=ON
build libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF
build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# HarfBuzz shapes Devanagari (conjuncts, vowel signs) for SDL2_ttf, drawing with freetype.
build harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_ICU=OFF \
    -DHB_HAVE_GRAPHITE2=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_TESTS=OFF
build libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON
build tinyxml2 -Dtinyxml2_BUILD_TESTING=OFF -DBUILD_TESTING=OFF

echo "$prefix"
