#!/usr/bin/env bash
# Whole-process figures: cold start of scenes 0, 1 and 11 to their first presented frame
# against the bare SDL program, both with a real window on a display and offscreen (each way
# in one hyperfine run, so its ratios are measured side by side). Each scene starts twice
# over: as later starts do, with the sprites kept rasterised from an earlier run, and as the
# first start after installing does, with no kept sprites and no settings. The package size
# is bench/package_size.sh's, on the MinSizeRel build the package is made from.
# usage: bench/whole_process.sh BUILD_DIR   (a Release build with thimble and thimble_bare_sdl)
# Without a DISPLAY, the windowed run gets a virtual one (Xvfb), ended when the script ends.
set -euo pipefail
build=${1:?usage: bench/whole_process.sh BUILD_DIR}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
xvfb=
cleanup() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
# A sound device is opened (and closed) as on a machine with a sound card.
export SDL_AUDIODRIVER=dummy
# The game keeps its rasterised sprites here, not in the user's own cache.
export XDG_CACHE_HOME="$work/cache"

if [ -z "${DISPLAY:-}" ]; then
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1920x1080x24 3>"$work/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "whole_process.sh: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
fi

# cold WAY FLAG: the bare program and the game at scenes 0, 1 and 11, all started with FLAG
# (empty: a real window), in one hyperfine run; each mean against the bare program's.
cold() {
    local way=$1 flag=$2
    # The build's assets: the game's own fonts are there, beside links to the sources' folders.
    local game="$build/thimble $flag --quit-after-first-frame --assets $build/assets --settings $work/settings.txt"
    # Only the game's own files go: the GL drivers keep their compiled shaders beside them.
    local kept=true fresh="rm -rf $work/cache/thimble $work/settings.txt"
    hyperfine -N --warmup 3 --runs 30 --export-csv "$work/$way.csv" \
        --prepare "$kept" -n bare-sdl "$build/thimble_bare_sdl $flag" \
        --prepare "$kept" -n scene-0 "$game --start 0" \
        --prepare "$kept" -n scene-1 "$game --start 1" \
        --prepare "$kept" -n scene-11 "$game --start 11" \
        --prepare "$fresh" -n scene-0-first-start "$game --start 0" \
        --prepare "$fresh" -n scene-1-first-start "$game --start 1" \
        --prepare "$fresh" -n scene-11-first-start "$game --start 11" >/dev/null
    awk -F, -v way="$way" 'NR == 2 { bare = $2 }
        NR > 1 { printf "| %s | %s | %.1f ± %.1f | %.2fx |\n", way, $1, $2 * 1000, $3 * 1000, $2 / bare }' \
        "$work/$way.csv"
}

echo "| Cold start | Command | Mean [ms] | Against bare SDL |"
echo "|---|---|---|---|"
cold window ""
cold offscreen --offscreen
