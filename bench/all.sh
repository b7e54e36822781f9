#!/usr/bin/env bash
# Every benchmark bench/README.md reports, in one run, each part's figures printed in the order of
# the README's tables: the engine's frames, loading and quit, first frames against tenth ones,
# whole-process cold starts, memory over whole roads, and with a web bundle the browser's first
# frame; then the package; then, with the bundle, frames at scene changes in the browser. It
# starts with the commit and the machine's load, and each part says the load as it begins, since
# every speed figure depends on it (run it on a quiet machine).
# usage: bench/all.sh BUILD_DIR [WEB_BUNDLE]
#   BUILD_DIR   a Release build (configured here if it is not yet), the one the speed figures are
#               measured on; the package is measured on a MinSizeRel build beside it, BUILD_DIR-size.
#   WEB_BUNDLE  a bundle from `scripts/web.sh --build-only` (build-web/bundle); without it the
#               browser parts are left out.
# THIMBLE_JOBS builds with that many jobs (4 unless given); THIMBLE_WEB_FRAMES_SECONDS caps each
# play of the browser frames benchmark (no cap unless given).
set -euo pipefail
build=${1:?usage: bench/all.sh BUILD_DIR [WEB_BUNDLE]}
bundle=${2:-}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$(dirname "$build")" && pwd)/$(basename "$build")
size_build=$build-size
jobs=${THIMBLE_JOBS:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM  # the folder goes on a stop too
if [ -n "$bundle" ]; then
    [ -f "$bundle/thimble.wasm" ] || { echo "all.sh: $bundle holds no web bundle" >&2; exit 2; }
    bundle=$(cd "$bundle" && pwd)
fi

load() { cut -d' ' -f1-3 /proc/loadavg; }
part() { printf '\n## %s (load average %s)\n\n' "$1" "$(load)"; }

# configure DIR TYPE EXTRA...: a build of TYPE in DIR, unless DIR has one; it must be of TYPE.
configure() {
    local dir=$1 type=$2
    shift 2
    [ -f "$dir/CMakeCache.txt" ] || cmake -G Ninja -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DTHIMBLE_TESTS=OFF "$@" >/dev/null
    grep -qx "CMAKE_BUILD_TYPE:STRING=$type" "$dir/CMakeCache.txt" ||
        { echo "all.sh: $dir is not a $type build" >&2; exit 2; }
}
echo "Building $build (Release) and $size_build (MinSizeRel)..." >&2
configure "$build" Release
configure "$size_build" MinSizeRel -DTHIMBLE_BENCH=OFF
cmake --build "$build" -j"$jobs" --target thimble thimble_bench thimble_bare_sdl thimble_roads_memory >/dev/null
cmake --build "$size_build" -j"$jobs" --target thimble >/dev/null
if [ -n "$bundle" ]; then
    source "$root/scripts/install-deps.sh"
    (cd "$root" && install_browser_driver) >&2
fi

echo "# Benchmarks of $(git -C "$root" rev-parse --short HEAD)$(git -C "$root" diff --quiet HEAD || echo ' (with changes not committed)')"
echo
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average $(load)"

part "Engine: frames, loading, quit (Release, median of 3)"
"$build/thimble_bench" --benchmark_filter='Tweens|LoadScene|Contacts|InView|Quit' --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true --benchmark_out="$work/engine.json" --benchmark_out_format=json >/dev/null
python3 - "$work/engine.json" <<'EOF'
import json, sys
rows = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"]
print("| Benchmark | Median |\n|---|---|")
at = {}
for b in rows:
    name = b["run_name"]
    at[name] = b["real_time"]
    print(f"| `{name}` | {b['real_time']:.3g} {b['time_unit']} |")
for family, target in (("BM_FrameWithSpritesAndContacts", " (target within 5x)"), ("BM_FrameWithSpritesAllInView", "")):
    small, large = at.get(family + "/500"), at.get(family + "/5000")
    if small and large:
        print(f"\n{family}: 5,000 against 500: {large / small:.2f}x{target}")
EOF

part "First frame of every scene against its tenth (Release, median of 3 plays)"
"$build/thimble_bench" --benchmark_filter=FirstAgainst --benchmark_out="$work/first.json" \
    --benchmark_out_format=json >/dev/null
python3 - "$work/first.json" <<'EOF'
import json, sys
rows = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"]
print("| Scene | Width | First ms | Tenth ms | First / tenth | Slowest of 2-9 ms | Rasterised in the first |")
print("|---|---|---|---|---|---|---|")
for b in rows:
    scene, width = b["run_name"].split("/")[1:3]
    print(f"| {scene} | {width} | {b['first_ms']:.2f} | {b['tenth_ms']:.2f} | {b['ratio']:.2f} | "
          f"{b['worst_next_ms']:.2f} | {b['rasterised']:.0f} |")
EOF

part "Cold start against the bare SDL program (bench/whole_process.sh)"
"$root/bench/whole_process.sh" "$build"

part "Peak memory over whole roads (bench/memory.sh)"
"$root/bench/memory.sh" "$build" 1200 3

if [ -n "$bundle" ]; then
    part "The web bundle and its first frame (bench/web_bench.mjs)"
    (cd "$root" && node bench/web_bench.mjs "$bundle" 5)
fi

part "The package (bench/package_size.sh, MinSizeRel)"
"$root/bench/package_size.sh" "$size_build"

if [ -n "$bundle" ]; then
    part "Frames in the browser at scene changes, 1x and 4x throttled (bench/web_frames_bench.mjs)"
    (cd "$root" && node bench/web_frames_bench.mjs "$bundle" 1,4 ${THIMBLE_WEB_FRAMES_SECONDS:-})
fi

printf '\nDone at load average %s.\n' "$(load)"
