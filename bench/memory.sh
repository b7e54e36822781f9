#!/usr/bin/env bash
# Peak memory over one and over two whole roads in one run, as a child plays them: each
# game is a playthrough script played in a fresh process by thimble_roads_memory (the real
# SDL renderer offscreen with its caches, sounds on the dummy driver, no screenshots). The
# plays are interleaved and repeated, a few at a time (a peak does not depend on the
# machine's load). A game of one road twice is set against that road played alone; a game
# of both roads against the larger of the two alone, since its peak can be no lower than that.
# usage: bench/memory.sh BUILD_DIR [WINDOW_WIDTH] [RUNS]   (1200 and 3 unless given)
set -euo pipefail
build=${1:?usage: bench/memory.sh BUILD_DIR [WINDOW_WIDTH] [RUNS]}
width=${2:-1200}
runs=${3:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each first road alone, then the games of two roads that begin with it.
games=(road_maxi dresses_maxi_twice dresses_maxi_then_saree road_saree dresses_saree_twice dresses_saree_then_maxi)

# One play of a game: its peak goes to the work folder; a script that fails names its line.
play() {
    "$build/thimble_roads_memory" "$root/tests/scripts/$1.play" "$width" > "$work/$1.$2"
}
export -f play
export build root width work
for ((run = 1; run <= runs; ++run)); do
    for game in "${games[@]}"; do echo "$game $run"; done
done | xargs -P "${THIMBLE_JOBS:-4}" -L 1 bash -c 'play "$@"' play

# The median of a game's runs, in KiB.
median() {
    sort -n "$work/$1".* | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'
}

echo "Peak resident memory at $width x $((width * 2 / 3)), median of $runs runs (KiB):"
echo
maxi=$(median road_maxi)
saree=$(median road_saree)
[ -n "$maxi" ] && [ -n "$saree" ] || { echo "a road played alone did not finish" >&2; exit 1; }
both=$((maxi > saree ? maxi : saree))
echo "| Game | Peak | Against |"
echo "|---|---|---|"
for game in "${games[@]}"; do
    peak=$(median "$game")
    [ -n "$peak" ] || { echo "no run of $game finished" >&2; exit 1; }
    case $game in
        road_*) echo "| $game | $peak | |"; continue ;;
        *maxi_twice) against=$maxi name=road_maxi ;;
        *saree_twice) against=$saree name=road_saree ;;
        *) against=$both name="the larger road alone" ;;
    esac
    echo "| $game | $peak | $(awk -v a="$peak" -v b="$against" 'BEGIN { printf "%+.1f %%", (a / b - 1) * 100 }') against $name |"
done
