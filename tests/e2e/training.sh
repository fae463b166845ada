#!/usr/bin/env bash
# The training played from outside under a window manager: with a 25 x 20
# field of 20-pixel cells, a tolerance of 3 and one cube a round, the player
# finds the red cube on the screen and presses where it stood (a win) or far
# from it (a loss). Two wins with the training off change nothing; F3 and two
# wins make the tolerance 2, in the settings file and in a parameters line
# after the second result; a win and a loss bring it back to 3 with its
# line; F3 again and two wins change nothing.
#
#   training.sh EXECUTABLE [LAUNCHER...]
#
# LAUNCHER: the command that runs the executable, for one built for another
# system (tests/e2e/wine.sh PREFIX for the Windows one); none for a native one.
set -euo pipefail
. "$(dirname "$0")/common.sh"

exe=$(realpath "$1")
launcher=("${@:2}")
program=$(basename "$exe")
work=$(mktemp -d "${TMPDIR:-/tmp}/zk-training.XXXXXX")
dir="$work/папка игры"
mkdir -p "$dir"
cp "$exe" "$dir/$program"
history="$dir/История.txt"
settings="$dir/Программа.ini"
log="$work/program.log"
xvfb_pid=""
wm_pid=""
prog_pid=""

cleanup() {
    local rc=$?
    trap - EXIT INT TERM HUP
    if [ $rc -ne 0 ] && [ -n "$xvfb_pid" ]; then
        timeout 10 import -display "$DISPLAY" -window root "$work/failure.png" 2>/dev/null &&
            echo "screen at the failure kept in $work/failure.png" >&2
        echo "--- program output:" >&2
        cat "$log" >&2 2>/dev/null || true
        echo "--- history:" >&2
        [ ! -f "$history" ] || iconv -f CP1251 -t UTF-8 <"$history" >&2 || true
    fi
    stop "$prog_pid"
    stop "$wm_pid"
    stop "$xvfb_pid"
    [ $rc -ne 0 ] || rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

u2w() { iconv -f UTF-8 -t CP1251; }
title="Зоркубик"
# settings_text ZAZOR: the settings file as the game writes it.
settings_text() {
    printf '%s\r\n' "[Программа: $title]" "" "[Настройки пользователя программы]" \
        "dlinax=25" "dlinay=20" "delta=20" "zazor=$1" "count=1" | u2w
}
settings_text 3 >"$settings"

start_xvfb "$work"
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
# The manager is up once it names its own window on the root window; one
# that ended before that (a busy machine's X server not yet taking clients)
# is started again.
wm_up() {
    if ! kill -0 "$wm_pid" 2>/dev/null; then
        openbox --sm-disable >/dev/null 2>&1 &
        wm_pid=$!
    fi
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
wait_for 30 "the window manager" wm_up

window_named() {
    local id
    for id in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && echo "$id" && return
    done
    return 0
}
has_window() { [ -n "$(window_named "$1")" ]; }
no_window() { [ -z "$(window_named "$1")" ]; }
ended() { ! kill -0 "$prog_pid" 2>/dev/null; }
lines() { [ -f "$history" ] && tr -cd '\n' <"$history" | wc -c || echo 0; }
history_has() { [ "$(lines)" -ge "$1" ]; }

(cd / && exec "${launcher[@]}" "$dir/$program") >"$log" 2>&1 &
prog_pid=$!
wait_for 60 "the name prompt" has_window "Ввод имени"
xdotool windowactivate --sync "$(window_named "Ввод имени")"
xdotool type --delay 40 "Trener"
xdotool key Return
wait_for 20 "the name prompt to close" no_window "Ввод имени"
wait_for 20 "the arrival line" history_has 1
game=$(window_named "$title")
[ -n "$game" ] || fail "no game window"

# The field, 500 x 400, fills the client area's top left, below the menu;
# the client is 800 x 400 with the lines right of the field.
read -r gw gh < <(xwininfo -id "$game" | awk '/Width:/{w=$NF} /Height:/{h=$NF} END{print w, h}')
[ "$gw" -eq 800 ] || fail "the game window is $gw wide, not 800"
menu_h=$((gh - 400))
[ "$menu_h" -ge 0 ] || fail "the game window is only $gh high"

game_key() {
    xdotool windowactivate --sync "$game"
    xdotool key "$@"
}
# The field sampled one pixel a cell.
sample() {
    import -window "$game" png:- | convert - -crop "500x400+0+$menu_h" +repage -scale '25x20!' txt:-
}
# "col row" of the cube while it is on show: one red cell, the rest white
# (the field before the round, the noise or a banner is never that).
red_cell() {
    sample | awk -F'[,: ]+' 'NR > 1 && !/#FFFFFF/ { n++; if (/#FF0000/) c = $1 " " $2 }
        END { if (n == 1 && c != "") print c }'
}
all_white() { ! sample | tail -n +2 | grep -qv '#FFFFFF'; }

zazor=3
expected=()
settings_are() { cmp -s "$settings" <(settings_text "$1"); }

# round win|loss [ZAZOR]: plays one round and waits for its result line and,
# when ZAZOR is given, for the parameters line of that tolerance after it.
round() {
    local cube="" cx cy tx ty
    local before
    before=$(lines)
    game_key F2
    local end=$(($(now_ms) + 5000))
    while [ -z "$cube" ]; do
        [ "$(now_ms)" -lt "$end" ] || fail "no cube seen"
        cube=$(red_cell)
    done
    wait_for_search --window "$game" 790 $((menu_h + 390))
    read -r cx cy <<<"$cube"
    # The pointer is the top left corner of the player's cube, which lies in
    # the cell when that corner is 0 to 2 x zazor pixels inside it.
    if [ "$1" = win ]; then
        tx=$((cx * 20 + zazor)) ty=$((cy * 20 + zazor))
        expected+=("   Победа!")
    else
        tx=$((((cx + 12) % 25) * 20 + zazor)) ty=$((((cy + 10) % 20) * 20 + zazor))
        expected+=("   Поражение!")
    fi
    xdotool mousemove --window "$game" "$tx" $((menu_h + ty))
    sleep 0.1
    xdotool click 1
    wait_for 30 "the result of round $((${#expected[@]}))" history_has $((before + 1))
    if [ $# -ge 2 ]; then
        zazor=$2
        expected+=("   Параметры: dlinax = 25; dlinay = 20; delta = 20; zazor = $zazor; count = 1")
        wait_for 10 "the parameters line of zazor $zazor" history_has $((before + 2))
        wait_for 10 "zazor=$zazor in the settings file" settings_are "$zazor"
    fi
    # The lines so far, each in its place: a step of the training writes its
    # line in the tick of the result, so none can still be on the way.
    local got want
    got=$(tail -n +2 "$history" | iconv -f CP1251 -t UTF-8 | tr -d '\r')
    want=$(printf '%s\n' "${expected[@]}")
    [ "$got" = "$want" ] || fail "after round $(lines): the history holds
$got
instead of
$want"
    settings_are "$zazor" || fail "the settings file: $(iconv -f CP1251 -t UTF-8 <"$settings")"
}

start_ms=$(now_ms)
round win
round win
game_key F3
round win
round win 2
round win
round loss 3
game_key F3
round win
round win
play_ms=$(($(now_ms) - start_ms))

xdotool windowactivate --sync "$game"
xdotool key alt+F4
wait_for 30 "the program to end" ended
wait "$prog_pid" || fail "the program exited with $?"
prog_pid=""
# Byte for byte: Windows-1251 lines with CR LF, the arrival line first.
expected_bytes=$(printf '%s\r\n' "${expected[@]}" | u2w | od -An -tx1)
[ "$(tail -n +2 "$history" | od -An -tx1)" = "$expected_bytes" ] ||
    fail "История.txt: $(tail -n +2 "$history" | od -c | head -20)"
head -n1 "$history" | iconv -f CP1251 -t UTF-8 | grep -qE $'^Trener :> [0-9.]{10} [0-9:]{8}\r$' ||
    fail "the arrival line: $(head -n1 "$history" | od -c)"
settings_are 3 || fail "the settings file at the end: $(iconv -f CP1251 -t UTF-8 <"$settings")"
echo "training: passed (8 rounds in $((play_ms / 1000)) s)"
