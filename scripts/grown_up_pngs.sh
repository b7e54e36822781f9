#!/usr/bin/env bash
# Pictures of every page a grown-up reads, in every language the game has texts for:
# out/texts/LANG/{notice,policy,quit,gate,corner,corner_empty}.png, from tests/scripts/grown_up_pages.play (whose
# screenshots land beside it, in tests/scripts/out/texts/).
# usage: scripts/grown_up_pngs.sh [BUILD_DIR]   (default build-test)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
for file in assets/texts/*.json; do
    lang=$(basename "$file" .json)
    rm -f tests/scripts/out/texts/*.png
    "$build/thimble" --headless --script tests/scripts/grown_up_pages.play --lang "$lang" >/dev/null
    mkdir -p "out/texts/$lang"
    mv tests/scripts/out/texts/*.png "out/texts/$lang/"
    echo "out/texts/$lang/"
done
