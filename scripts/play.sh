#!/usr/bin/env bash
# Builds the game (Release, in build/) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-deps.sh
install_missing_packages

cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=Release -DTHIMBLE_SANITIZE=OFF
cmake --build build --target thimble -j"${THIMBLE_JOBS:-$(nproc)}"

# Without a display the game says how to play under Xvfb or headless, and exits 0.
exec build/thimble "$@"
