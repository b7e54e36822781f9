#!/usr/bin/env bash
# The include check itself: each fixture gives exactly the expected lines and exit code, so
# a check that crashed, stopped early or passed everything would fail here.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
check="$here/include_rules.sh"
fixtures="$here/fixtures/include_rules"
failures=0

# expect NAME FOLDER CODE LINES...: the check of FOLDER exits CODE and prints exactly LINES.
expect() {
    local name="$1" folder="$2" code="$3"
    shift 3
    local got status want
    got="$("$check" "$folder" 2>&1)"
    status=$?
    want="$(printf '%s\n' "$@")"
    [[ $# -eq 0 ]] && want=""
    if [[ "$status" != "$code" || "$(sort <<< "$got")" != "$(sort <<< "$want")" ]]; then
        echo "FAIL $name: exit $status (want $code)"
        echo "  got:";  sed 's/^/    /' <<< "$got"
        echo "  want:"; sed 's/^/    /' <<< "$want"
        failures=1
    else
        echo "ok   $name"
    fi
}

expect "a menu reaching into a port and SDL" "$fixtures/menu_reaches_a_port" 1 \
    'menus/backend_reach.cpp:2: menus may not include <SDL.h>' \
    'menus/backend_reach.cpp:4: menus may not include platform/sdl ("platform/sdl/desktop_backend.h")'
expect "the two ports including each other" "$fixtures/ports_include_each_other" 1 \
    'platform/sdl/desktop_reach.cpp:3: platform/sdl may not include platform/web ("platform/web/web_platform.h")' \
    'platform/web/web_reach.cpp:2: platform/web may not include <unistd.h>' \
    'platform/web/web_reach.cpp:4: platform/web may not include platform/sdl ("platform/sdl/desktop_backend.h")'
expect "a folder without a rule" "$fixtures/unknown_folder" 1 \
    'gadgets/gadget.cpp: the folder gadgets has no include rule; add it to tests/include_rules.sh and CONVENTIONS.md'
expect "a missing folder" "$fixtures/no_such_folder" 2 \
    "include_rules: $fixtures/no_such_folder is not a folder"
expect "a folder without sources" "$fixtures/empty_folder" 2 \
    "include_rules: $fixtures/empty_folder holds no source file"
exit "$failures"
