#!/usr/bin/env bash
# The program's command line as a player types it, with no display at all:
# help and the version print and end with 0, a faulty line says so on the
# error output and ends with 2, and none of them starts the game or writes a
# file, beside the program or in the player's data folder. The Windows
# program runs the same way under Wine (launcher and its prefix after the
# program).
#
#   command_line.sh PROGRAM [LAUNCHER PREFIX]
set -euo pipefail

program=$(realpath "$1")
shift
launcher=("$@")
work=$(mktemp -d "${TMPDIR:-/tmp}/zk-cmdline.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mkdir "$work/game" "$work/home"
cp "$program" "$work/game/"
exe="$work/game/$(basename "$program")"
# Where the program's files would go: beside it, and the player's data
# folder (under Wine the prefix's; Wine itself writes its own files into HOME).
watched=("$work/game")
if [ ${#launcher[@]} -gt 0 ]; then
    prefix=${launcher[1]}
    # Wine makes the prefix on first use; the data folder is looked for in it.
    "${launcher[@]}" "$exe" --version >/dev/null 2>&1 || true
    for roaming in "$prefix"/drive_c/users/*/AppData/Roaming; do
        rm -rf "$roaming/Зоркубик"
        watched+=("$roaming")
    done
else
    watched+=("$work/home")
fi
touch "$work/start"

run() { # expected-exit stdout-file stderr-file ARG...
    local expected=$1 out=$2 err=$3 rc=0
    shift 3
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
        timeout 60 "${launcher[@]}" "$exe" "$@" >"$out" 2>"$err" || rc=$?
    [ "$rc" -eq "$expected" ] || fail "$* ended with $rc, not $expected: $(cat "$out" "$err")"
}

for opt in --help -h /?; do
    run 0 "$work/out" "$work/err" "$opt"
    head -1 "$work/out" | grep -qx 'Использование: zorkubik \[ПАРАМЕТР\]\.\.\.' || fail "$opt: $(cat "$work/out")"
    grep -q -- '-v, --version' "$work/out" || fail "$opt does not name --version"
    [ ! -s "$work/err" ] || fail "$opt wrote to the error output: $(cat "$work/err")"
done
for opt in --version -v; do
    run 0 "$work/out" "$work/err" "$opt"
    head -1 "$work/out" | grep -qx "Зоркубик [0-9][0-9.]*" || fail "$opt: $(cat "$work/out")"
    grep -q 'GPL-3.0-or-later' "$work/out" || fail "$opt does not name the licence"
done
version=$(head -1 "$work/out" | cut -d' ' -f2)
[ -z "${ZK_EXPECTED_VERSION:-}" ] || [ "$version" = "$ZK_EXPECTED_VERSION" ] ||
    fail "the program says version $version, the build $ZK_EXPECTED_VERSION"
for line in "--fullscreen" "-x" "--help=1" "История.txt"; do
    run 2 "$work/out" "$work/err" $line
    [ ! -s "$work/out" ] || fail "$line wrote to the standard output"
    grep -q "^zorkubik: .*«${line%%=*}»" "$work/err" || fail "$line: $(cat "$work/err")"
    grep -qx 'Список параметров: zorkubik --help' "$work/err" || fail "$line does not name --help"
done

written=$(find "${watched[@]}" -newer "$work/start" 2>/dev/null | grep -v -x -F -e "$work/game" -e "$work/home" || true)
[ -z "$written" ] || fail "the command line wrote files: $written"
echo "command line: help, version and faults without a display, nothing written"

# --csv onto the game's own files, by their names, a link and a hard link to
# the history, from the folder they are in: each refused with 1 and a
# message, before anything is written, every file byte for byte as it was.
game="$work/game"
printf 'Маша :> 01.03.2024 10:00:00\r\n   Победа!\r\n' | iconv -f UTF-8 -t CP1251 >"$game/История.txt"
printf '[Зоркубик]\r\n\r\n[Параметры]\r\ndlinax=50\r\n' | iconv -f UTF-8 -t CP1251 >"$game/Программа.ini"
ln -s История.txt "$game/ссылка.csv"
ln "$game/История.txt" "$game/жёсткая.csv"
state() { (cd "$game" && ls -lA --time-style=+ | sed 1d && sha256sum История.txt Программа.ini); }
before=$(state)
for row in "История.txt:истории" "Программа.ini:настроек" "ссылка.csv:истории" "жёсткая.csv:истории"; do
    target=${row%%:*}
    (cd "$game" && run 1 "$work/out" "$work/err" --csv "$target")
    [ ! -s "$work/out" ] || fail "--csv $target wrote to the standard output: $(cat "$work/out")"
    grep -q "^zorkubik: «.*$target» — это файл ${row#*:} игры; CSV в него не записывается" "$work/err" ||
        fail "--csv $target: $(cat "$work/err")"
    [ "$(state)" = "$before" ] || fail "--csv $target changed the game's files: $(state)"
done
# "--" ends the options: a name that begins with "-" is a name.
run 1 "$work/out" "$work/err" --stats -- -Вася
grep -qx 'zorkubik: в истории нет игрока «-Вася»' "$work/err" || fail "--stats -- -Вася: $(cat "$work/err")"
echo "command line: --csv refuses the history and the settings by name, link and hard link"

# A history with no parameters line: the CSV's rows carry the settings
# file's settings, those it names and the defaults of the rest, and say so;
# neither file is touched.
printf '%s\r\n' "[Программа: Зоркубик]" "" "[Настройки пользователя программы]" "dlinax=25" "dlinay=20" "delta=20" \
    "zazor=3" | iconv -f UTF-8 -t CP1251 >"$game/Программа.ini"
before=$(state)
run 0 "$work/out" "$work/err" --csv "$work/раунды.csv"
expected_csv=$({ printf '\xEF\xBB\xBF'; printf '%s\r\n' "Игрок;Дата;Время прихода;dlinax;dlinay;delta;zazor;count;Результат;Настройки" \
    "Маша;01.03.2024;10:00:00;25;20;20;3;4;Победа;по файлу настроек"; } | od -An -tx1)
[ "$(od -An -tx1 <"$work/раунды.csv")" = "$expected_csv" ] ||
    fail "--csv of a history without settings: $(od -c "$work/раунды.csv" | head)"
[ "$(state)" = "$before" ] || fail "--csv changed the game's files: $(state)"
echo "command line: --csv of a history without settings gives the settings file's, marked"
