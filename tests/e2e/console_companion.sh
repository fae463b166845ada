#!/usr/bin/env bash
# zorkubik.com, the console companion of the Windows program, as a player
# uses it from cmd.exe under Wine: "zorkubik" finds it before zorkubik.exe;
# the options print before the prompt returns, into a redirected file too,
# and end with their exit codes; a command line that starts the game is
# handed on, as given, to zorkubik.exe beside it, and the companion does not
# wait for the game; with no game beside it, it says so and ends with 1.
#
#   console_companion.sh COMPANION STAND_IN_GAME LAUNCHER PREFIX
set -euo pipefail

companion=$(realpath "$1")
stand_in=$(realpath "$2")
launcher=("$(realpath "$3")" "$(realpath -m "$4")")
work=$(mktemp -d "${TMPDIR:-/tmp}/zk-companion.XXXXXX")
trap 'touch "$work/game/release" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mkdir "$work/game"
cd "$work/game"
cp "$companion" zorkubik.com
printf 'Маша :> 01.03.2024 10:00:00\r\n   Победа!\r\n   Поражение!\r\n' | iconv -f UTF-8 -t CP1251 >История.txt

# The launcher makes the prefix and waits for an earlier Wine server to end;
# after that one server serves every run, as it does a player's commands.
"${launcher[@]}" cmd /c ver >/dev/null 2>&1 || true
export WINEPREFIX=${launcher[1]} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)

# cmd.exe, started in the game's folder.
in_cmd() { # expected-exit COMMAND
    local expected=$1 rc=0
    env -u DISPLAY timeout 60 "$wine" cmd /c "$2" >"$work/out" 2>"$work/err" || rc=$?
    [ "$rc" -eq "$expected" ] || fail "cmd /c $2 ended with $rc, not $expected: $(cat "$work/out" "$work/err")"
}

# Each option through the command interpreter, its output redirected.
in_cmd 0 'zorkubik --stats > out.txt'
iconv -f UTF-8 -t UTF-8 out.txt >/dev/null || fail "out.txt is not UTF-8"
grep -q '^Партий: 2, побед: 1 (50%)' out.txt || fail "--stats > out.txt: $(cat out.txt)"
grep -q '^  Маша: партий 2' out.txt || fail "--stats > out.txt names no player: $(cat out.txt)"
for row in '0:--help:^Использование: zorkubik' '0:/?:^Использование: zorkubik' '0:--version:^Зоркубик [0-9]' \
    '0:--stats Маша:^Игрок: Маша' '1:--stats Петя:' '2:--fullscreen:' '2:-- /?:'; do
    IFS=: read -r code args first <<<"$row"
    in_cmd "$code" "zorkubik $args > out.txt 2> err.txt"
    if [ "$code" -eq 0 ]; then
        head -1 out.txt | tr -d '\r' | grep -q "$first" || fail "zorkubik $args: $(cat out.txt err.txt)"
        [ ! -s err.txt ] || fail "zorkubik $args wrote to the error output: $(cat err.txt)"
    else
        [ ! -s out.txt ] || fail "zorkubik $args wrote to the standard output: $(cat out.txt)"
        grep -q '^zorkubik: ' err.txt || fail "zorkubik $args: no message on the error output: $(cat err.txt)"
    fi
done
rm -f out.txt err.txt
echo "console companion: the options through cmd, redirected, with their exit codes"

# Typed at cmd's prompt in a terminal, once the prompt is there (Wine's
# console drops what is typed before): the statistics come before the next
# prompt.
(sleep 5; printf 'zorkubik --stats\r'; sleep 5; printf 'exit\r'; sleep 1) |
    env -u DISPLAY timeout 30 script -qec "$wine cmd" /dev/null |
    sed 's/\x1b\[[0-9;?]*[A-Za-z]//g; s/\x1b\][^\a]*\a//g' | tr -d '\r' >"$work/terminal" || true
awk '/^[A-Z]:\\.*>zorkubik --stats/ { ran = 1; next }
     ran && /^[A-Z]:\\.*>/ { exit }
     ran && /^Партий: 2/ { found = 1 }
     END { exit found ? 0 : 1 }' "$work/terminal" ||
    fail "the statistics did not come before the prompt returned: $(cat "$work/terminal")"
echo "console companion: typed at the prompt, the statistics come before it returns"

# No game beside the companion: a message that names it, and 1.
in_cmd 1 'zorkubik'
grep -q '^zorkubik: не удалось запустить игру «.*zorkubik\.exe» (ошибка 2)' "$work/err" ||
    fail "no game beside: $(cat "$work/out" "$work/err")"

# The game beside it: started with the same command line, and not waited for.
cp "$stand_in" zorkubik.exe
for args in '' '--'; do
    rm -f arguments.txt ended.txt release
    in_cmd 0 "zorkubik $args"
    for _ in $(seq 100); do
        [ -f arguments.txt ] && break
        sleep 0.1
    done
    [ -f arguments.txt ] || fail "zorkubik $args did not start zorkubik.exe"
    given=$(iconv -f UTF-16LE -t UTF-8 arguments.txt)
    [ "$given" = "$args" ] || fail "zorkubik $args handed on «$given»"
    [ ! -f ended.txt ] || fail "the game ended before the companion returned"
    touch release
    for _ in $(seq 100); do
        [ -f ended.txt ] && break
        sleep 0.1
    done
done
echo "console companion: a game's command line handed on to zorkubik.exe, not waited for"
