#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (in build-fuzz/) and runs each for SECONDS
# (default 60): the scene loader fed mutated scene files, seeded with every shipped and fixture
# scene and prefab; the sprite disk cache's reader fed mutated kept files, seeded with a sound
# one, where no single allocation may pass 64 MB (the sprite asked for is 12 x 6 pixels).
# Fails on any crash, hang, leak or oversized allocation, leaving the input in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

CXX=clang++-14 cmake -G Ninja -S . -B build-fuzz -DTHIMBLE_FUZZ=ON -DTHIMBLE_TESTS=OFF -DTHIMBLE_BENCH=OFF
cmake --build build-fuzz --target thimble_scene_fuzz thimble_sprite_cache_fuzz -j"${THIMBLE_JOBS:-$(nproc)}"
mkdir -p build-fuzz/corpus build-fuzz/cache-corpus
build-fuzz/thimble_scene_fuzz -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/ build-fuzz/corpus \
    assets/scenes assets/prefabs tests/fixtures/*/scenes tests/fixtures/*/prefabs
build-fuzz/thimble_sprite_cache_fuzz -max_total_time="$seconds" -timeout=10 -malloc_limit_mb=64 \
    -print_final_stats=1 -artifact_prefix=build-fuzz/cache- build-fuzz/cache-corpus
