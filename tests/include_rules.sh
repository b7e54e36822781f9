#!/usr/bin/env bash
# Checks that every #include in src/ goes in an allowed direction (CONVENTIONS.md, "Rooms
# and includes"). Prints each include that breaks a rule and exits 1; exits 0 when all hold;
# exits 2 when there is no such folder (or no source in it) to check.
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"
src="${src%/}"
if [[ ! -d "$src" ]]; then
    echo "include_rules: $src is not a folder"
    exit 2
fi
if [[ -z "$(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print -quit)" ]]; then
    echo "include_rules: $src holds no source file"
    exit 2
fi

# The room of a file or of an include path: its folder under src/, with the backends
# beside the engine named as rooms of their own.
room_of() {
    case "$1" in
        platform/*/*) local rest="${1#platform/}"; echo "platform/${rest%%/*}" ;;
        */*) echo "${1%%/*}" ;;
        *) echo main ;;
    esac
}

# Which rooms each room may include, besides its own. The two ports (sdl: the desktop, web:
# the browser) share sdl_common and never include each other.
declare -A may=(
    [platform]=""
    [platform/posix]="platform"
    [platform/sdl_common]="platform platform/posix"
    [platform/sdl]="platform platform/sdl_common platform/posix"
    [platform/web]="platform platform/sdl_common platform/posix"
    [platform/headless]="platform platform/posix"
    [platform/simulated_ads]="platform"
    [ads]="platform frame"
    [frame]="platform ads"
    [menus]="platform frame ads"
    [activities]="platform frame ads menus"
    [app]="platform platform/simulated_ads frame menus activities ads"
    [main]="*"
)
# System headers beyond the C++ standard library (which has no dot and no slash in its names).
declare -A system=(
    [platform]="nlohmann/* tweeny/* pcg_* tinyxml2.h"
    [platform/sdl_common]="SDL*.h"
    [platform/sdl]="SDL*.h"
    [platform/web]="SDL*.h emscripten*"
    [platform/headless]="nlohmann/*"
    [platform/posix]="unistd.h fcntl.h signal.h ifaddrs.h net/* sys/* netinet/* arpa/* malloc.h"
    [platform/simulated_ads]="nlohmann/*"
    [app]="CLI/* stdlib.h"
    [main]="*"
)

allowed() {  # allowed LIST ITEM: ITEM matches one of the space-separated patterns
    local pattern patterns
    read -ra patterns <<< "$1"
    for pattern in "${patterns[@]}"; do
        # shellcheck disable=SC2053
        [[ "$2" == $pattern ]] && return 0
    done
    return 1
}

faults=0
while IFS= read -r -d '' file; do
    rel="${file#"$src"/}"
    from="$(room_of "$rel")"
    if [[ -z "${may[$from]+set}" ]]; then
        echo "$rel: the folder $from has no include rule; add it to tests/include_rules.sh and CONVENTIONS.md"
        faults=1
        continue
    fi
    while IFS=: read -r line text; do
        if [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            to="$(room_of "${BASH_REMATCH[1]}")"
            [[ "$to" == "$from" ]] && continue
            allowed "${may[$from]}" "$to" && continue
            echo "$rel:$line: $from may not include $to (\"${BASH_REMATCH[1]}\")"
            faults=1
        elif [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
            header="${BASH_REMATCH[1]}"
            [[ "$header" != */* && "$header" != *.* ]] && continue  # the C++ standard library
            allowed "${system[$from]:-}" "$header" && continue
            echo "$rel:$line: $from may not include <$header>"
            faults=1
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
exit "$faults"
