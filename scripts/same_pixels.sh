#!/usr/bin/env bash
# Shows that a change leaves the playthroughs' pictures alone: builds BASE and HEAD (commits;
# HEAD by default) headless, each in a git worktree of its own under a temporary folder, runs
# every playthrough script under tests/scripts in each the way CTest does (the script as
# written, from the source folder, with its "# run with:" options; screenshots on), and
# compares every PNG the scripts wrote (wherever that commit's scripts put them) byte for byte.
#
#   scripts/same_pixels.sh BASE [HEAD]
#
# Prints each PNG that differs or that only one side wrote, and each script that failed, then
# a count; exits 0 only when every PNG is the same and every script passed on both sides.
# THIMBLE_JOBS (4) sets the build's and the scripts' parallel jobs; the pictures of a run that
# found differences are kept under the temporary folder it names.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 || "$1" == -* ]]; then
    echo "usage: scripts/same_pixels.sh BASE [HEAD]" >&2
    exit 2
fi
repo="$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)"
jobs="${THIMBLE_JOBS:-4}"
base="$(git -C "$repo" rev-parse --verify "$1^{commit}")"
head="$(git -C "$repo" rev-parse --verify "${2:-HEAD}^{commit}")"

tmp="$(mktemp -d "${TMPDIR:-/tmp}/same-pixels.XXXXXX")"
keep=0
cleanup() {
    for side in base head; do
        [[ -d "$tmp/$side" ]] && git -C "$repo" worktree remove --force "$tmp/$side" 2>/dev/null
    done
    git -C "$repo" worktree prune
    if [[ $keep == 0 ]]; then rm -rf "$tmp"; fi
}
trap cleanup EXIT

# Builds one commit and plays its own scripts; its PNGs end up in $tmp/png/SIDE.
play_side() {
    local side="$1" commit="$2" tree="$tmp/$1"
    echo "$side ${commit:0:12}: building"
    git -C "$repo" worktree add --quiet --detach "$tree" "$commit"
    if ! { cmake -G Ninja -S "$tree" -B "$tree/build-pixels" -DTHIMBLE_TESTS=OFF -DTHIMBLE_BENCH=OFF &&
           cmake --build "$tree/build-pixels" -j"$jobs" --target thimble; } >"$tmp/$side-build.log" 2>&1; then
        tail -n 30 "$tmp/$side-build.log" >&2
        echo "$side ${commit:0:12}: the build failed (log: $tmp/$side-build.log)" >&2
        keep=1
        exit 1
    fi
    mkdir -p "$tmp/logs/$side"
    local scripts
    scripts="$(cd "$tree" && find tests/scripts -name '*.play' -not -path 'tests/scripts/dresses/*' | sort)"
    echo "$side ${commit:0:12}: playing $(wc -l <<<"$scripts") scripts"
    # Each script from the source folder, as CTest runs it; a failure leaves a line in failed.txt.
    (cd "$tree" && xargs -P "$jobs" -I{} bash -c '
        script="$1"; thimble="$2"; logs="$3"
        run_with="$(grep -m1 "^# run with: " "$script" | sed "s/^# run with: //")" || true
        log="$logs/$(basename "$script" .play).log"
        # shellcheck disable=SC2086
        "$thimble" --headless --script "$PWD/$script" $run_with >"$log" 2>&1 ||
            echo "$script (exit $?, log: $log)" >>"$logs/failed.txt"
    ' _ {} "$tree/build-pixels/thimble" "$tmp/logs/$side" <<<"$scripts")
    # What the scripts wrote: every PNG git does not keep, wherever the commit's scripts put them.
    mkdir -p "$tmp/png/$side"
    git -C "$tree" ls-files --others --ignored --exclude-standard -z -- '*.png' ':!build-pixels/' |
        while IFS= read -r -d '' png; do
            mkdir -p "$tmp/png/$side/$(dirname "$png")"
            cp "$tree/$png" "$tmp/png/$side/$png"
        done
}

play_side base "$base"
play_side head "$head"

problems=0
for side in base head; do
    if [[ -s "$tmp/logs/$side/failed.txt" ]]; then
        while read -r line; do echo "script failed in ${side^^}: $line"; done <"$tmp/logs/$side/failed.txt"
        problems=$((problems + $(wc -l <"$tmp/logs/$side/failed.txt")))
    fi
done
list() { (cd "$tmp/png/$1" && find . -name '*.png' -type f | sed 's|^\./||' | sort); }
same=0 differ=0
while read -r png; do
    [[ -z "$png" ]] && continue
    if cmp -s "$tmp/png/base/$png" "$tmp/png/head/$png"; then
        same=$((same + 1))
    else
        echo "differs: $png"
        differ=$((differ + 1))
    fi
done < <(comm -12 <(list base) <(list head))
only=0
while read -r png; do
    [[ -n "$png" ]] && { echo "only in BASE: $png"; only=$((only + 1)); }
done < <(comm -23 <(list base) <(list head))
while read -r png; do
    [[ -n "$png" ]] && { echo "only in HEAD: $png"; only=$((only + 1)); }
done < <(comm -13 <(list base) <(list head))

echo "base ${base:0:12}, head ${head:0:12}: $((same + differ)) PNGs compared, $same identical, $differ differ," \
     "$only on one side only, $problems failed scripts"
if [[ $((same + differ)) == 0 ]]; then
    echo "no PNG was written on both sides: nothing was compared" >&2
    problems=$((problems + 1))
fi
if [[ $((differ + only + problems)) -gt 0 ]]; then
    keep=1
    echo "the pictures and logs are kept in $tmp (png/base, png/head, logs/)"
    exit 1
fi
