# Sourced by the web build's scripts: runs a noisy step with its output kept in a log file,
# and shows the end of that log only when the step fails.
#   quietly LOG COMMAND [ARG...]
quietly() {
    local log="$1" status=0
    shift
    mkdir -p "$(dirname "$log")"
    "$@" > "$log" 2>&1 || status=$?
    [ "$status" = 0 ] && return 0
    echo "failed (exit $status): $*" >&2
    echo "the last lines of $log:" >&2
    tail -n 60 "$log" >&2
    return "$status"
}
