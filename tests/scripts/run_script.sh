#!/usr/bin/env bash
# Runs one playthrough script headless with a fresh settings file.
# A line "# options: ..." in the script adds command-line options (for example --network 0).
set -euo pipefail
binary=$1
script=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
options=$(sed -n 's/^# options: *//p' "$script" | head -n 1)
# shellcheck disable=SC2086
exec "$binary" --headless --settings "$work/settings.txt" $options --script "$script"
