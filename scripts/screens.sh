#!/bin/sh
# Renders every scene, started directly, on screens of 4:3, 3:2, 16:9, 19.5:9 and 21:9 with
# the headless game, one PNG each, to look at the backdrops and the corner controls.
# Usage: scripts/screens.sh [BINARY] [OUT_DIR]   (defaults: build/thimble, out/screens)
set -eu
binary=${1:-build/thimble}
out=${2:-out/screens}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scenes=$(seq 0 11)
for scene in $scenes; do
    script="$work/scene$scene.play"
    {
        echo "# options: --start $scene"
        echo "wait 1.5"
        for shape in "1200 900 4x3" "1200 800 3x2" "1600 900 16x9" "1950 900 19.5x9" "2100 900 21x9"; do
            set -- $shape
            echo "screen $1 $2"
            printf 'screenshot %s/scene%02d_%s.png\n' "$(cd "$out" && pwd)" "$scene" "$3"
        done
    } > "$script"
    "$binary" --headless --script "$script" 2>/dev/null >/dev/null || { echo "scene $scene failed" >&2; exit 1; }
done
echo "screens written to $out"
