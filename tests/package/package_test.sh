#!/usr/bin/env bash
# The Debian package as a packager and a player get it: lintian finds no
# error or warning in it; installed with apt-get, the
# installed files checked where the desktop reads them, the installed program
# started by root (its files in root's data folder, none in /usr/games), the
# whole-program test run against the installed zorkubik by user nobody with a
# home folder of its own (the files then in that user's data folder), and the
# package removed again. Needs root; holds a lock so that two runs on one
# machine never install and remove the package under each other.
#
#   package_test.sh PACKAGE.deb
set -euo pipefail

deb=$(realpath "$1")
here=$(cd "$(dirname "$0")/../.." && pwd)
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# lintian at its default level: any error or warning fails the package.
if command -v lintian >/dev/null; then
    rc=0
    tags=$(lintian --fail-on error,warning "$deb" 2>&1) || rc=$?
    tags=$(grep -v '^running with root privileges is not recommended!$' <<<"$tags" || true)
    [ "$rc" -eq 0 ] && ! grep -q '^[EW]:' <<<"$tags" || fail "lintian on $(basename "$deb"): $tags"
else
    fail "lintian is missing (scripts/setup.sh installs it)"
fi

[ "$(id -u)" -eq 0 ] || { echo "package test skipped after lintian: installing a package needs root"; exit 0; }

exec 9>/run/lock/zorkubik-package-test.lock
flock -w 1800 9 || { echo "FAIL: another package test holds the lock" >&2; exit 1; }

work=$(mktemp -d /tmp/zk-package.XXXXXX)
chmod 0755 "$work"
export DEBIAN_FRONTEND=noninteractive
apt_get() { apt-get -o DPkg::Lock::Timeout=600 -y -q "$@"; }
# A faulty build that wrote its files into /usr/games must not leave them for
# the next run: only files made during this run are removed.
touch "$work/start"
cleanup() {
    local rc=$?
    apt_get purge zorkubik >/dev/null 2>&1 || true
    find /usr/games -maxdepth 1 -type f \( -name 'Программа.ini' -o -name 'История.txt' \) \
        -newer "$work/start" -delete 2>/dev/null || true
    rm -rf "$work"
    exit $rc
}
trap cleanup EXIT

# Whatever an earlier run left, the package comes from this build.
apt_get purge zorkubik >/dev/null 2>&1 || true
apt_get install --no-install-recommends "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get install"; }
dpkg-query -W -f='${Status}' zorkubik | grep -q 'install ok installed' || fail "the package is not installed"
[ "$(PATH=/usr/bin:/usr/games command -v zorkubik)" = /usr/games/zorkubik ] || fail "zorkubik is not installed as /usr/games/zorkubik"

id=$(basename "$(dpkg -L zorkubik | grep '^/usr/share/applications/.*\.desktop$')" .desktop)
desktop-file-validate "/usr/share/applications/$id.desktop" || fail "the installed menu entry"
appstreamcli validate --no-net "/usr/share/metainfo/$id.metainfo.xml" || fail "the installed metainfo"
# One version: the package's, the program's own and the metainfo's.
version=$(dpkg-query -W -f='${Version}' zorkubik)
[ "$(env -i /usr/games/zorkubik --version | head -1)" = "Зоркубик ${version%-*}" ] || fail "zorkubik --version is not ${version%-*}"
grep -m1 '<release ' "/usr/share/metainfo/$id.metainfo.xml" | grep -q "version=\"${version%-*}\"" || fail "the metainfo's version"
for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256; do
    [ -f "/usr/share/icons/hicolor/$size/apps/$id.png" ] || fail "no $size icon"
done
[ -f "/usr/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
man -w 6 zorkubik >/dev/null 2>&1 || [ -f /usr/share/man/man6/zorkubik.6.gz ] || fail "no manual page"
# The Russian page beside it, as man shows it in a Russian locale.
[ -f /usr/share/man/ru/man6/zorkubik.6.gz ] || fail "no Russian manual page"
zcat /usr/share/man/ru/man6/zorkubik.6.gz | grep -q '^\.SH ПАРАМЕТРЫ' || fail "the Russian manual page is not Russian"

# Root running the installed program: its files go to root's data folder,
# never into /usr/games, which root could write. The game window's creation
# writes both files; no screen is needed for that.
roothome="$work/root"
mkdir -m 0700 "$roothome"
env -i PATH=/usr/bin:/bin HOME="$roothome" QT_QPA_PLATFORM=offscreen /usr/games/zorkubik >"$work/root.log" 2>&1 &
root_pid=$!
rootdata="$roothome/.local/share/zorkubik"
for _ in $(seq 200); do
    [ -f "$rootdata/Программа.ini" ] && [ -f "$rootdata/История.txt" ] && break
    sleep 0.05
done
kill "$root_pid" 2>/dev/null || true
wait "$root_pid" 2>/dev/null || true
[ -f "$rootdata/Программа.ini" ] && [ -f "$rootdata/История.txt" ] ||
    fail "root's run kept no files in its data folder: $(cat "$work/root.log")"
ls -A /usr/games | grep -qx -e 'Программа.ini' -e 'История.txt' && fail "root's run wrote into /usr/games"

# The player: user nobody, with a home folder of its own.
home="$work/home"
mkdir "$home"
chown 65534:65534 "$home"
as_player() {
    setpriv --reuid=65534 --regid=65534 --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="$home" TMPDIR="$work" LANG=C.UTF-8 "$@"
}
chown 65534:65534 "$work"
cp "$here/tests/e2e/whole_program.sh" "$here/tests/e2e/common.sh" "$work/"
as_player bash "$work/whole_program.sh" /usr/games/zorkubik installed || fail "the installed program"
data="$home/.local/share/zorkubik"
[ "$(stat -c %U "$data/История.txt")" = nobody ] || fail "the history is not the player's"
ls -A /usr/games | grep -qx -e 'Программа.ini' -e 'История.txt' && fail "files in /usr/games"

apt_get purge zorkubik >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get purge"; }
[ ! -e /usr/games/zorkubik ] || fail "the package left /usr/games/zorkubik behind"
echo "package: installed, played as another user from its data folder, removed"
