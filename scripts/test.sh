#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers (in build-test/),
# the web bundle (in build-web/, for the browser test) and runs every test, then fuzzes the
# scene loader for a minute (in build-fuzz/).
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
scripts/fuzz.sh 60
