# Helpers of the whole-program tests, sourced by them: ending a process,
# failing, waiting for a condition, and an X server of their own.

# stop PID: asks the process to end, gives it 5 s, then kills it.
stop() {
    local pid=$1 i
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    for i in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

now_ms() { date +%s%3N; }

# wait_for SECONDS DESCRIPTION COMMAND...: polls the command every 50 ms.
wait_for() {
    local limit=$1 what=$2
    shift 2
    local end=$(($(now_ms) + limit * 1000))
    until "$@"; do
        [ "$(now_ms)" -lt "$end" ] || fail "timed out waiting for $what"
        sleep 0.05
    done
}

# start_xvfb FOLDER: an X server on a display number of its own, its pid in
# xvfb_pid and DISPLAY set to it.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$1/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    wait_for 30 "Xvfb" test -s "$1/display"
    export DISPLAY=":$(head -n1 "$1/display")"
    wait_for 30 "the X display" xdpyinfo >/dev/null 2>&1
}

# Waits for a round's search phase, once its cube has been seen. The search
# begins with the pointer parked at the game window's corner and the field
# cleared (the field is white for a moment between the cube and the noise
# too): the pointer is put elsewhere first, with xdotool mousemove's
# arguments given here, and the search is on once the game has moved it away
# and the caller's all_white finds the field all white.
wait_for_search() {
    xdotool mousemove "$@"
    local put
    put=$(xdotool getmouselocation | cut -d' ' -f1-2)
    moved() { [ "$(xdotool getmouselocation | cut -d' ' -f1-2)" != "$put" ]; }
    wait_for 20 "the pointer parked" moved
    wait_for 20 "the search phase" all_white
}
