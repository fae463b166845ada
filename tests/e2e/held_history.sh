#!/usr/bin/env bash
# A history that another program holds through a whole sitting: the game is
# played from start to exit while the history cannot be written, tells the
# player at exit that its lines wait, and the next sitting, once the hold is
# gone, writes them first, in their order, before its own; the history's old
# lone LF break stays as it is.
#
#   held_history.sh EXECUTABLE [LAUNCHER...]
#
# The Linux program meets another program's exclusive lock (flock); the
# Windows one under Wine (LAUNCHER: tests/e2e/wine.sh PREFIX) a link that it
# refuses, which is then replaced by the file it led to.
set -euo pipefail
. "$(dirname "$0")/common.sh"

exe=$(realpath "$1")
launcher=("${@:2}")
program=$(basename "$exe")
work=$(mktemp -d "${TMPDIR:-/tmp}/zk-held.XXXXXX")
dir="$work/папка игры"
mkdir -p "$dir" "$work/state"
cp "$exe" "$dir/$program"
history="$dir/История.txt"
log="$work/program.log"
xvfb_pid=""
prog_pid=""
hold_pid=""

cleanup() {
    local rc=$?
    trap - EXIT INT TERM HUP
    if [ $rc -ne 0 ] && [ -n "$xvfb_pid" ]; then
        timeout 10 import -display "$DISPLAY" -window root "$work/failure.png" 2>/dev/null &&
            echo "screen at the failure kept in $work/failure.png" >&2
        echo "--- program output:" >&2
        cat "$log" >&2 2>/dev/null || true
    fi
    stop "$prog_pid"
    [ -z "$hold_pid" ] || pkill -P "$hold_pid" sleep || true
    stop "$hold_pid"
    stop "$xvfb_pid"
    [ $rc -ne 0 ] || rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

start_xvfb "$work"

window_named() {
    local id
    for id in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && echo "$id" && return
    done
    return 0
}
has_window() { [ -n "$(window_named "$1")" ]; }
# The message box: the window of the program's title that is neither the
# splash (400 x 300) nor the game window, both gone by then.
box() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null); do
        xwininfo -id "$id" | awk '/Height:/ { exit !($NF < 250) }' && echo "$id" && return
    done
    return 0
}
box_shown() { [ -n "$(box)" ]; }
no_window() { [ -z "$(window_named "$1")" ]; }
ended() { ! kill -0 "$prog_pid" 2>/dev/null; }
title="Зоркубик"

# sitting NAME NOTICE: one sitting of a player from the name prompt to the
# end of the fade; NOTICE says whether the box about waiting lines must come.
sitting() {
    (cd / && exec env XDG_STATE_HOME="$work/state" "${launcher[@]}" "$dir/$program") >"$log" 2>&1 &
    prog_pid=$!
    wait_for 40 "the name prompt" has_window "Ввод имени"
    xdotool windowfocus --sync "$(window_named "Ввод имени")"
    xdotool type --delay 40 "$1"
    xdotool key Return
    wait_for 20 "the name prompt to close" no_window "Ввод имени"
    # The arrival line has been tried (up to 300 attempts) by now.
    sleep 3
    xdotool windowfocus --sync "$(window_named "$title")"
    xdotool key alt+F4
    if [ "$2" = yes ]; then
        wait_for 30 "the box about the waiting lines" box_shown
        ended && fail "the program ended without the box"
        xdotool windowfocus --sync "$(box)"
        xdotool key Return # its OK button
    fi
    wait_for 30 "the program to end" ended
    wait "$prog_pid" || fail "the program exited with $?"
    prog_pid=""
}

printf 'Старый игрок :> 01.02.2024 10:00:00\n' | iconv -f UTF-8 -t CP1251 >"$work/old"
if [ ${#launcher[@]} -eq 0 ]; then
    cp "$work/old" "$history"
    # The lock goes with the sleeping holder itself, whose output is not ours.
    flock -x "$history" sleep 600 >/dev/null 2>&1 &
    hold_pid=$!
    sleep 0.5
else
    cp "$work/old" "$work/kept elsewhere.txt"
    ln -s "$work/kept elsewhere.txt" "$history"
fi

sitting "Anna" yes
if [ ${#launcher[@]} -eq 0 ]; then
    cmp -s "$history" "$work/old" || fail "the held history changed"
    waiting=("$work/state/zorkubik/"waiting-*.txt)
    [ -f "${waiting[0]}" ] || fail "no waiting file in the state folder"
    [ "$(grep -c 'Anna :> ' "${waiting[0]}")" = 1 ] || fail "the waiting file: $(cat "${waiting[0]}")"
    pkill -P "$hold_pid" sleep || true
    stop "$hold_pid"
    hold_pid=""
else
    cmp -s "$work/kept elsewhere.txt" "$work/old" || fail "the file behind the refused link changed"
    rm "$history"
    mv "$work/kept elsewhere.txt" "$history"
fi

sitting "Boris" no
text=$(iconv -f CP1251 -t UTF-8 <"$history")
pattern=$'^Старый игрок :> 01\\.02\\.2024 10:00:00\nAnna :> [0-9.]{10} [0-9:]{8}\r\nBoris :> [0-9.]{10} [0-9:]{8}\r$'
[[ "$text" =~ $pattern ]] || fail "the history is not the old line, the held sitting's and the new one's: $(od -c "$history" | head -20)"
echo "held history: the waiting line went in first, the old break kept"
