#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers (in build-test/),
# the web bundle (in build-web/, for the browser test) and runs every test, then the unit tests
# that run threads under the thread sanitizer (in build-tsan/), then fuzzes the scene loader and
# the sprite disk cache's reader for a minute each (in build-fuzz/).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-deps.sh
install_missing_packages
install_browser_driver

cmake -G Ninja -S . -B build-test -DTHIMBLE_SANITIZE=ON
cmake --build build-test -j"${THIMBLE_JOBS:-$(nproc)}"
scripts/web.sh --build-only
export THIMBLE_WEB_TEST_REQUIRED=1  # the browser test may not skip now that a bundle is built
ctest --test-dir build-test --output-on-failure --no-tests=error -j"$(nproc)"
# The thread sanitizer over the unit tests that run threads (in build-tsan/).
cmake -G Ninja -S . -B build-tsan -DTHIMBLE_SANITIZE=thread -DTHIMBLE_BENCH=OFF
cmake --build build-tsan -j"${THIMBLE_JOBS:-$(nproc)}"
ctest --test-dir build-tsan --output-on-failure --no-tests=error -j"$(nproc)"
scripts/fuzz.sh 60
