#!/usr/bin/env bash
# The Windows installer under Wine, used as a player uses it: a silent
# install for the current user, with the game's files, the Start menu entry
# and the entry in the list of installed programs; the game started from the
# Start menu entry, where the player's name starts the history beside it; a
# silent uninstall that takes everything it installed and leaves the
# player's two files where they are.
#
#   installer.sh SETUP PREFIX
set -euo pipefail
setup=$(realpath "$1")
prefix=$2
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d "${TMPDIR:-/tmp}/zk-installer.XXXXXX")
server=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
xvfb=""
cleanup() {
    WINEPREFIX=$prefix "$server" -k 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
wait_for() { # seconds what command...
    local limit=$(($1 * 10)) what=$2
    shift 2
    for _ in $(seq "$limit"); do
        "$@" && return 0
        sleep 0.1
    done
    fail "timed out waiting for $what"
}

# Wine puts menu entries and icons for the Start menu into HOME: a home of
# the test's own. The prefix is new, so the install starts from nothing.
export HOME=$work/home LC_ALL=C.UTF-8
mkdir "$HOME"
rm -rf "$prefix"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
wait_for 30 "Xvfb" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"
wine() { "$here/wine.sh" "$prefix" "$@"; }
settle() { WINEPREFIX=$prefix timeout 60 "$server" -w || fail "Wine did not end: $*"; }

# --- install ---------------------------------------------------------------
wine "$setup" /S || fail "the silent install ended with $?"
settle "the install"
user=""
for dir in "$prefix"/drive_c/users/*/; do
    [ "$(basename "$dir")" = Public ] || user=${dir%/}
done
[ -n "$user" ] || fail "no user folder in the prefix"
game="$user/AppData/Local/Programs/Zorkubik"
entry="$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Зоркубик.lnk"
installed=(zorkubik.exe zorkubik.com readme.txt LICENSE.txt uninstall.exe)
for f in "${installed[@]}"; do
    [ -f "$game/$f" ] || fail "$f is not installed: $(ls -A "$game" 2>&1)"
done
[ -f "$entry" ] || fail "no Start menu entry"
key='[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zorkubik]'
registered() { grep -A20 -F "$key" "$prefix/user.reg" | sed '/^$/q'; }
registered | grep -q '^"DisplayName"=' || fail "not in the list of installed programs"
registered | grep -q "^\"DisplayVersion\"=\"${ZK_EXPECTED_VERSION:-}" || fail "the entry's version: $(registered)"
registered | grep -q '^"UninstallString"=.*uninstall.exe' || fail "the entry has no uninstaller: $(registered)"
grep -q 'Uninstall\\\\Zorkubik' "$prefix/system.reg" && fail "the install wrote to the machine's registry"

# --- the game from the Start menu entry ---------------------------------------
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
shown() { [ -n "$(visible "$1")" ]; }
# The entry's target as the shortcut records it (its local path; a fresh
# Wine prefix opens no shortcut by itself).
target=$(LC_ALL=C grep -a -o 'C:\\[[:print:]]*\.exe' "$entry" | head -n1)
[ "$target" = 'C:\users\'"$(basename "$user")"'\AppData\Local\Programs\Zorkubik\zorkubik.exe' ] ||
    fail "the Start menu entry leads to '$target'"
(cd / && wine "$target" >"$work/game.log" 2>&1 &)
wait_for 60 "the name prompt" shown 'Ввод имени'
prompt=$(visible 'Ввод имени')
xdotool windowfocus --sync "$prompt"
xdotool type --delay 50 "Anna"
xdotool key Return
wait_for 20 "the history beside the game" test -s "$game/История.txt"
iconv -f CP1251 -t UTF-8 "$game/История.txt" | grep -q Anna || fail "the history: $(iconv -f CP1251 -t UTF-8 "$game/История.txt")"
gamewin=$(visible '^Зоркубик$')
[ -n "$gamewin" ] || fail "no game window"
xdotool windowfocus --sync "$gamewin"
xdotool key alt+F4
settle "the game did not end after Alt+F4"
[ -f "$game/Программа.ini" ] || fail "no settings beside the game"
sums=$(cd "$game" && sha256sum Программа.ini История.txt)

# --- uninstall ----------------------------------------------------------------
wine "$game/uninstall.exe" /S || fail "the silent uninstall ended with $?"
# The uninstaller runs on from a copy of itself in the temporary folder.
settle "the uninstall"
for f in "${installed[@]}"; do
    [ ! -e "$game/$f" ] || fail "$f is left after the uninstall"
done
[ ! -e "$entry" ] || fail "the Start menu entry is left"
[ -z "$(registered)" ] || fail "the entry in the list of installed programs is left"
[ "$(cd "$game" && sha256sum Программа.ini История.txt)" = "$sums" ] ||
    fail "the uninstall changed the player's files"
[ "$(ls -A "$game" | sort | tr '\n' ' ')" = "История.txt Программа.ini " ] ||
    fail "more than the player's files left: $(ls -A "$game")"
echo "installer: installed, played from the Start menu, uninstalled; the player's files kept"
