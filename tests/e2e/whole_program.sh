#!/usr/bin/env bash
# The whole program in a real X server: copies the executable into a fresh
# directory (whose path has spaces and Cyrillic letters), starts it under its
# own Xvfb, plays it with xdotool and checks byte for byte the two files it
# writes beside itself.
#
#   whole_program.sh EXECUTABLE [play|bad-settings|installed|window-manager] [LAUNCHER...]
#
# play: the name, the hidden key sequence and the author window, the help
# window, the parameters, three rounds (won, lost, won), the statistics window,
# Alt+F4 and the fade; then --stats and --csv over those rounds.
# bad-settings: a settings value beyond 64 bits; the error box comes up while
# the game window is created, and start-up goes on to the splash and the game
# in its design layout.
# installed: play, with the installed executable run where it is; its files
# go to the player's data folder, which must not exist before, and none
# beside the executable.
# window-manager: under a real window manager (openbox), every window the
# player meets first appears with its frame centred on the screen.
# LAUNCHER: the command that runs the executable, for one built for another
# system (tests/e2e/wine.sh for the Windows one); none for a native one.
set -euo pipefail
. "$(dirname "$0")/common.sh"

exe=$(realpath "$1")
mode=${2:-play}
launcher=("${@:3}")
program=$(basename "$exe")
work=$(mktemp -d "${TMPDIR:-/tmp}/zk-e2e.XXXXXX")
installed=""
if [ "$mode" = installed ]; then
    installed=1
    mode=play
    dir="${XDG_DATA_HOME:-$HOME/.local/share}/zorkubik"
    [ ! -e "$dir" ] || { echo "FAIL: the data folder $dir is there before the start" >&2; exit 1; }
    run=$exe
else
    dir="$work/папка игры"
    mkdir -p "$dir"
    cp "$exe" "$dir/$program"
    run="$dir/$program"
fi
log="$work/program.log"
xvfb_pid=""
prog_pid=""
wm_pid=""
wm_window=""
spy_pid_file="$work/spy.pid"

# Whatever happened, neither the program nor the X server outlives the test;
# after a failure the screen is taken first, while the server still runs.
cleanup() {
    local rc=$? shot=""
    trap - EXIT INT TERM HUP
    if [ $rc -ne 0 ] && [ -n "$xvfb_pid" ] && [ -n "${DISPLAY:-}" ]; then
        timeout 10 import -display "$DISPLAY" -window root "$work/failure.png" 2>/dev/null && shot=1
    fi
    stop "$prog_pid"
    [ -s "$spy_pid_file" ] && stop "$(cat "$spy_pid_file")"
    stop "$wm_pid"
    stop "$xvfb_pid"
    if [ $rc -ne 0 ]; then
        echo "--- program output:" >&2
        cat "$log" >&2 2>/dev/null || true
        [ -n "$shot" ] && echo "screen at the failure kept in $work/failure.png" >&2 && return
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

u2w() { iconv -f UTF-8 -t CP1251; }

start_xvfb "$work"

if [ "$mode" = window-manager ]; then
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    # The manager is up once it names its own window on the root window.
    wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    wait_for 30 "the window manager" wm_up
    wm_window=$(($(xprop -root _NET_SUPPORTING_WM_CHECK | awk '{print $NF}')))
fi

# Visible top-level windows as "id x y width height name" lines (the window
# manager's own window left out).
windows() {
    local id
    for id in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
        [ "$id" != "$wm_window" ] || continue
        local geo name
        name=$(xdotool getwindowname "$id" 2>/dev/null) || continue
        [ -n "$name" ] || continue
        geo=$(xwininfo -id "$id" 2>/dev/null | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
            /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}') || continue
        echo "$id $geo $name"
    done
}
window_named() { windows | awk -v n="$1" '{ id=$1; $1=$2=$3=$4=$5=""; sub(/^ +/, ""); if ($0 == n) print id }' | head -n1; }
has_window() { [ -n "$(window_named "$1")" ]; }
no_window() { [ -z "$(window_named "$1")" ]; }
geometry_of() { windows | awk -v id="$1" '$1 == id { print $2, $3, $4, $5 }'; }
splash_shown() { windows | awk '$4 == 400 && $5 == 300 { found=1 } END { exit !found }'; }
# frame_centred ID: the window's frame (its client area and the frame the
# window manager drew around it) lies in the middle of the 1600 x 1200 screen.
frame_centred() {
    local x y w h l r t b
    read -r x y w h <<<"$(geometry_of "$1")"
    read -r l r t b <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')"
    [[ "$l$r$t$b" =~ ^[0-9]+$ ]] || fail "no frame around $(xdotool getwindowname "$1")"
    local cx=$((2 * x - l + w + r)) cy=$((2 * y - t + h + b))
    [ $((cx - 1600)) -ge -1 ] && [ $((cx - 1600)) -le 1 ] && [ $((cy - 1200)) -ge -1 ] && [ $((cy - 1200)) -le 1 ] ||
        fail "$(xdotool getwindowname "$1") is not centred by its frame: client $x $y $w $h, frame $l $r $t $b"
}

title="Зоркубик"
long_value=99999999999999999999
[ "$mode" = bad-settings ] && printf 'dlinax=%s\r\n' "$long_value" >"$dir/Программа.ini"

# --- start: the splash alone, then the game window with the name prompt ----
start_s=$(date +%s)
# Started as a menu starts it, with no argument (the command line has a test
# of its own), and in a session that gives no XDG_RUNTIME_DIR (a start through
# su or from a plain X server), which the program must not complain of.
(cd / && exec env -u XDG_RUNTIME_DIR "${launcher[@]}" "$run") >"$log" 2>&1 &
prog_pid=$!

if [ "$mode" = bad-settings ]; then
    wait_for 30 "the error box" has_window "$title"
    splash_shown && fail "the splash came before the error box"
    xdotool windowfocus --sync "$(window_named "$title")"
    xdotool key Return
fi

wait_for 30 "the splash" splash_shown
splash_ms=$(now_ms)
[ "$(windows | wc -l)" -eq 1 ] || fail "more than the splash on the screen at first: $(windows)"
read -r sx sy _ < <(windows | awk '{print $2, $3}')
[ "$sx $sy" = "600 450" ] || fail "the splash is not centred: $sx $sy"
splash_id=$(windows | awk '{print $1}')

wait_for 30 "the name prompt" has_window "Ввод имени"
waited=$(($(now_ms) - splash_ms))
[ "$waited" -ge 2500 ] || fail "the game came after $waited ms, before the splash's three seconds"
splash_shown && fail "the splash is still shown beside the game"
game=$(window_named "$title")
[ -n "$game" ] || fail "no game window"
read -r gx gy gw gh <<<"$(geometry_of "$game")"
# The default layout, or the design layout when the settings failed to read.
if [ "$mode" = bad-settings ]; then client_w=862 client_h=577; else client_w=800 client_h=450; fi
[ "$gw" -eq "$client_w" ] || fail "the game window is $gw wide, not $client_w"
menu_h=$((gh - client_h))
# Without a window manager nobody gives the focus back to the game window
# when a dialog over it closes; a player would click it, this does the same.
game_key() {
    xdotool windowfocus --sync "$game"
    xdotool key "$@"
}

if [ "$mode" = window-manager ]; then
    frame_centred "$(window_named "Ввод имени")"
    frame_centred "$game"
    xdotool windowfocus --sync "$(window_named "Ввод имени")"
fi
name="Igrok 7"
xdotool type --delay 40 "$name"
xdotool key Return
wait_for 20 "the name prompt to close" no_window "Ввод имени"
lines() { [ -f "$dir/История.txt" ] && tr -cd '\n' <"$dir/История.txt" | wc -c || echo 0; }
history_has() { [ "$(lines)" -ge "$1" ]; }
wait_for 20 "the arrival line" history_has 1

# --- the hidden key sequence opens the author window -----------------------
# Each key is held for 200 ms and let go 200 ms before the next.
author_keys() {
    xdotool windowfocus --sync "$1"
    shift
    xdotool key --delay 400 "$@"
}
if [ "$mode" = play ]; then
    author="Команда «Зоркубика»"
    # The first key wants Shift: either Shift key, here the right one, still
    # held after the left one has been let go.
    xdotool windowfocus --sync "$game"
    xdotool keydown Shift_R sleep 0.2 keydown Shift_L sleep 0.2 keyup Shift_L sleep 0.2 \
        keydown z sleep 0.2 keyup z sleep 0.2 keyup Shift_R
    # With NumLock off the keypad's 7 key is Home, not 7: the sequence stops
    # there. xdotool types KP_7 with NumLock on and turns it off again.
    author_keys "$game" o r k u b i 1 KP_Home 0 4 2 0 1 3
    sleep 0.3
    no_window "$author" || fail "a keypad key counted as its digit with NumLock off"
    author_keys "$game" KP_7 0 4 KP_2 KP_0 1 3
    wait_for 20 "the author window" has_window "$author"
    aw=$(window_named "$author")
    # Centred with its frame: where the program draws a caption bar of its
    # own above the client area (Windows), the client lies up to a bar lower.
    read -r ax ay aww awh <<<"$(geometry_of "$aw")"
    [ "$ax $aww $awh" = "571 457 300" ] && [ "$ay" -ge 450 ] && [ "$ay" -le 470 ] ||
        fail "the author window: $(geometry_of "$aw")"
    author_keys "$aw" Escape
    sleep 0.5
    has_window "$author" || fail "Esc alone closed the author window"
    author_keys "$aw" shift+Escape
    wait_for 20 "the author window to close" no_window "$author"

    # --- the help window: F1 opens it, Esc leaves it open, its button closes it
    game_key F1
    help="Справка по программе \"$title\""
    wait_for 20 "the help window" has_window "$help"
    hw=$(window_named "$help")
    read -r hx hy hww hwh <<<"$(geometry_of "$hw")"
    [ "$hww $hwh" = "500 399" ] || fail "the help window is $hww x $hwh"
    xdotool windowfocus --sync "$hw"
    xdotool key Escape
    sleep 0.5
    has_window "$help" || fail "Esc closed the help window"
    xdotool mousemove $((hx + 48)) $((hy + 380)) click 1 # "Понятно!"
    wait_for 20 "the help window to close" no_window "$help"
fi

# Leaving: the splash comes back, fades, and the program ends. The splash's
# opacity is recorded as the X server receives it, each value with the time
# it arrived in microseconds.
# The recorder runs ahead of everything else on the machine where it may
# (root may raise a priority): a recorder that falls 5 ms behind reads two
# steps as one.
opacity_log="$work/opacity.txt"
urgent=()
nice -n -10 true 2>/dev/null && urgent=(nice -n -10)
leave() {
    { "${urgent[@]}" stdbuf -oL xprop -spy -id "$splash_id" _NET_WM_WINDOW_OPACITY 2>/dev/null &
      echo $! >"$spy_pid_file"
      wait; } | "${urgent[@]}" bash -c 'while IFS= read -r line; do
        printf "%s %s\n" "${EPOCHREALTIME/[.,]/}" "$line"
    done' >"$opacity_log" &
    local stamper=$!
    wait_for 10 "the opacity recording" test -s "$opacity_log"
    game_key alt+F4
    closed_ms=$(now_ms)
    wait_for 20 "the splash back" splash_shown
    ended() { ! kill -0 "$prog_pid" 2>/dev/null; }
    wait_for 30 "the program to end" ended
    fade_ms=$(($(now_ms) - closed_ms))
    wait "$prog_pid" || fail "the program exited with $?"
    prog_pid=""
    end_s=$(date +%s)
    [ "$fade_ms" -ge 1200 ] || fail "the fade took only $fade_ms ms"
    stop "$(cat "$spy_pid_file")"
    wait "$stamper" || true
    check_fade
}

# Every step of the fade reached the X server in its tick: the opacity of
# blend value b is b * 0xFFFFFFFF / 255, and at least 250 of the 255 values
# (254 down to 0) arrived, falling, within the 1.27 to 1.40 s that the fade
# lasts. A value can be missed only when two steps change the property
# before the recorder reads it. The last one, 0, comes as the program ends:
# when the window is gone before the recorder could read it, the change
# itself (the property's name without a value) stands for it.
check_fade() {
    local report
    report=$(awk '$NF ~ /^[0-9]+$/ {
            v = $NF
            if (v % 16843009 != 0) { print "odd value " v; exit }
            b = v / 16843009
            if (n > 0 && b > last) { print "rose from " last " to " b; exit }
            if (n == 0 || b != last) { n++; if (n == 1) { first = b; t0 = $1 } }
            last = b; t1 = $1; unread = 0
            next
        }
        n > 0 && $2 == "_NET_WM_WINDOW_OPACITY" && NF == 2 { unread = $1 }
        END {
            if (unread && last == 1) { n++; last = 0; t1 = unread }
            printf "%d %d %d %d\n", n, first, last, (t1 - t0 + 500) / 1000
        }' "$opacity_log")
    read -r steps first last span <<<"$report"
    [[ "$steps $first $last $span" =~ ^[0-9]+\ [0-9]+\ [0-9]+\ [0-9]+$ ]] || fail "fade: $report"
    [ "$steps" -ge 250 ] || fail "only $steps opacity values reached the X server"
    # The first value can be read late too, when the next step follows fast.
    [ "$first" -le 254 ] && [ "$last" -eq 0 ] || fail "the fade went from $first to $last"
    # 254 ticks of 5 ms from the first value to the last, less what the
    # recorder, waking from its wait, may notice the first one late (up to
    # three ticks on a busy machine).
    [ "$span" -ge 1255 ] && [ "$span" -le 1400 ] || fail "the fade's steps arrived over $span ms"
    fade_steps="$steps values over $span ms"
}

history="$dir/История.txt"
check_arrival() {
    arrival=$(head -n1 "$history" | iconv -f CP1251 -t UTF-8)
    stamp_re='^(.*) :> ([0-9]{2})\.([0-9]{2})\.([0-9]{4}) ([0-9]{2}:[0-9]{2}:[0-9]{2})'$'\r''$'
    [[ "$arrival" =~ $stamp_re ]] || fail "arrival line: $(head -n1 "$history" | od -c)"
    [ "${BASH_REMATCH[1]}" = "$name" ] || fail "arrival name: ${BASH_REMATCH[1]}"
    stamp_s=$(date -d "${BASH_REMATCH[4]}-${BASH_REMATCH[3]}-${BASH_REMATCH[2]} ${BASH_REMATCH[5]}" +%s)
    [ "$stamp_s" -ge $((start_s - 1)) ] && [ "$stamp_s" -le $((end_s + 1)) ] || fail "time stamp out of the run"
}
# check_ini VALUE...: the settings file with these five value texts.
check_ini() {
    local expected actual
    expected=$(printf '%s\r\n' "[Программа: $title]" "" "[Настройки пользователя программы]" \
        "dlinax=$1" "dlinay=$2" "delta=$3" "zazor=$4" "count=$5" | u2w | od -An -tx1)
    actual=$(od -An -tx1 <"$dir/Программа.ini")
    [ "$actual" = "$expected" ] || fail "Программа.ini: $(iconv -f CP1251 -t UTF-8 <"$dir/Программа.ini" | od -c | head)"
}
check_files_left() {
    local expected="$program История.txt Программа.ini "
    if [ -n "$installed" ]; then
        expected="История.txt Программа.ini "
        [ "$(stat -c %a "$dir")" = 700 ] || fail "the data folder is open to others: $(stat -c %a "$dir")"
        ls -A "$(dirname "$exe")" | grep -qx -e 'Программа.ini' -e 'История.txt' &&
            fail "files beside the installed executable"
    fi
    [ "$(ls "$dir" | LC_ALL=C sort | tr '\n' ' ')" = "$expected" ] || fail "other files: $(ls -A "$dir")"
}

if [ "$mode" = window-manager ]; then
    help="Справка по программе \"$title\""
    for time in first again; do
        game_key F1
        wait_for 20 "the help window" has_window "$help"
        hw=$(window_named "$help")
        frame_centred "$hw"
        # "Понятно!" at 8, 368 in the window, 81 x 25.
        read -r hx hy _ <<<"$(geometry_of "$hw")"
        xdotool mousemove $((hx + 48)) $((hy + 380)) click 1
        wait_for 20 "the help window to close" no_window "$help"
    done
    leave
    check_arrival
    check_files_left
    echo "whole program under a window manager: passed (fade $fade_ms ms: $fade_steps)"
    exit 0
fi

if [ "$mode" = bad-settings ]; then
    leave
    check_ini "$long_value" 45 10 1 4
    [ "$(lines)" -eq 1 ] || fail "История.txt has $(lines) lines"
    check_arrival
    check_files_left
    echo "whole program with a bad settings file: passed (fade $fade_ms ms: $fade_steps)"
    exit 0
fi

# --- the parameters: a 10 x 10 field of 30-pixel cells, one cube a round ----
game_key F5
params="Параметры игры (настройки игры)"
wait_for 20 "the parameters dialog" has_window "$params"
read -r px py _ <<<"$(geometry_of "$(window_named "$params")")"
# Edit1..Edit5 at their places in the dialog, and the values typed into them.
for entry in "72 24 10" "72 48 10" "232 24 30" "248 48 1" "264 72 1"; do
    read -r ex ey value <<<"$entry"
    xdotool mousemove $((px + ex + 16)) $((py + ey + 10)) click 1
    xdotool key ctrl+a
    xdotool type --delay 30 "$value"
done
xdotool key Return # the default button, "OK"
wait_for 20 "the dialog to close" no_window "$params"
wait_for 20 "the parameters line" history_has 2
laid_out() { read -r _ _ w _ <<<"$(geometry_of "$game")"; [ "$w" != 800 ]; }
wait_for 20 "the new layout" laid_out
read -r gx gy gw gh <<<"$(geometry_of "$game")"
fx=$gx
fy=$((gy + menu_h))

# The field sampled one pixel a cell.
sample() { import -window root -crop "300x300+$fx+$fy" +repage png:- | convert - -scale '10x10!' txt:-; }
# "col row" of the cube while it is on show: one red cell, the rest white
# (the field before the round, a banner or a noise frame is never that).
red_cell() {
    sample | awk -F'[,: ]+' 'NR > 1 && !/#FFFFFF/ { n++; if (/#FF0000/) c = $1 " " $2 }
        END { if (n == 1 && c != "") print c }'
}
all_white() { ! sample | tail -n +2 | grep -qv '#FFFFFF'; }

# Plays one round: waits for the cube, then for the search phase, and presses
# the button at the cell given by the function in $1 of the cube's cell.
play_round() {
    local pick=$1 cube=""
    game_key F2
    # The cube stays for one second.
    local end=$(($(now_ms) + 3000))
    while [ -z "$cube" ]; do
        [ "$(now_ms)" -lt "$end" ] || fail "no cube seen"
        cube=$(red_cell)
    done
    wait_for_search $((gx + gw - 10)) $((gy + gh - 10))
    read -r cx cy <<<"$cube"
    read -r tx ty <<<"$($pick "$cx" "$cy")"
    xdotool mousemove $((fx + tx * 30 + 1)) $((fy + ty * 30 + 1))
    sleep 0.1
    xdotool click 1
}
same_cell() { echo "$1 $2"; }
other_cell() { echo "$((($1 + 5) % 10)) $2"; }

play_round same_cell
wait_for 30 "the first result" history_has 3
play_round other_cell
wait_for 30 "the second result" history_has 4
play_round same_cell
wait_for 30 "the third result" history_has 5

# --- F4: the statistics window opens over the game; Enter presses "Закрыть"
game_key F4
wait_for 20 "the statistics window" has_window "Статистика"
xdotool windowfocus --sync "$(window_named "Статистика")"
xdotool key Return
wait_for 20 "the statistics window to close" no_window "Статистика"

leave
check_ini 10 10 30 1 1
[ "$(lines)" -eq 5 ] || fail "История.txt has $(lines) lines"
check_arrival
expected_rest=$(printf '%s\r\n' "   Параметры: dlinax = 10; dlinay = 10; delta = 30; zazor = 1; count = 1" \
    "   Победа!" "   Поражение!" "   Победа!" | u2w | od -An -tx1)
actual_rest=$(tail -n +2 "$history" | od -An -tx1)
[ "$actual_rest" = "$expected_rest" ] || fail "История.txt: $(tail -n +2 "$history" | iconv -f CP1251 -t UTF-8 | od -c)"
check_files_left

# --- the same three rounds on the command line, with no window -------------
# The table's columns are lined up with spaces; one blank between them here.
stats_out=$(cd "$work" && "${launcher[@]}" "$run" --stats "$name" | tr -d '\r' | tr -s ' ') ||
    fail "--stats exited with $?"
for expected in "Игрок: $name" "Партий: 3, побед: 2 (67%)" "Серия побед: текущая 1, самая длинная 1" \
    "1 1 30 10x10 3 2 67%"; do
    grep -qxF -- "$expected" <<<"$stats_out" || fail "--stats lacks \"$expected\": $stats_out"
done
if (cd "$work" && "${launcher[@]}" "$run" --stats "Никто" >/dev/null 2>&1); then fail "--stats of an unknown player gave 0"; fi
(cd "$work" && "${launcher[@]}" "$run" --csv "раунды.csv" >/dev/null) || fail "--csv exited with $?"
sitting=$(head -n1 "$history" | iconv -f CP1251 -t UTF-8 | tr -d '\r')
sitting=${sitting##* :> }
row="$name;${sitting% *};${sitting#* };10;10;30;1;1"
expected_csv=$({ printf '\xEF\xBB\xBF'; printf '%s\r\n' "Игрок;Дата;Время прихода;dlinax;dlinay;delta;zazor;count;Результат;Настройки" \
    "$row;Победа;" "$row;Поражение;" "$row;Победа;"; } | od -An -tx1)
[ "$(od -An -tx1 <"$work/раунды.csv")" = "$expected_csv" ] || fail "раунды.csv: $(od -c "$work/раунды.csv" | head)"
# Reading never changes the history.
[ "$(lines)" -eq 5 ] || fail "История.txt changed: $(lines) lines"
check_files_left
# A normal start and game print nothing (Wine's own messages aside).
[ ${#launcher[@]} -gt 0 ] || [ ! -s "$log" ] || fail "the program printed: $(cat "$log")"
echo "whole program: passed (fade $fade_ms ms: $fade_steps)"
