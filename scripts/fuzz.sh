#!/usr/bin/env bash
# Builds the scene loader's fuzz target with clang and libFuzzer (in build-fuzz/) and feeds it
# mutated scene files for SECONDS (default 60), seeded with every shipped and fixture scene and
# prefab. Fails on any crash, hang or leak, leaving the input that caused it in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

CXX=clang++-14 cmake -G Ninja -S . -B build-fuzz -DTHIMBLE_FUZZ=ON -DTHIMBLE_TESTS=OFF -DTHIMBLE_BENCH=OFF
cmake --build build-fuzz --target thimble_scene_fuzz -j"${THIMBLE_JOBS:-$(nproc)}"
mkdir -p build-fuzz/corpus
build-fuzz/thimble_scene_fuzz -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/ build-fuzz/corpus \
    assets/scenes assets/prefabs tests/fixtures/*/scenes tests/fixtures/*/prefabs
