#!/usr/bin/env bash
# Installs the build into a fresh folder and checks the installed files as a
# desktop's tools read them: the menu entry, the metainfo with the entry and
# the icons beside it, every icon size, and the manual page.
#
#   check_install.sh BUILD_DIR APP_ID
set -euo pipefail

build=$1
id=$2
root=$(mktemp -d "${TMPDIR:-/tmp}/zk-install.XXXXXX")
trap 'rm -rf "$root"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$root/usr" >/dev/null
share="$root/usr/share"

[ -x "$root/usr/games/zorkubik" ] || fail "no executable in games/"
desktop="$share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "the menu entry is not valid"
grep -qx "Exec=zorkubik" "$desktop" || fail "the menu entry does not start zorkubik"
grep -qx "Icon=$id" "$desktop" || fail "the menu entry does not name the icon $id"
# Valid with nothing to note: no warning, no info (pedantic notes aside).
metainfo="$share/metainfo/$id.metainfo.xml"
notes=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || fail "the metainfo is not valid: $notes"
grep -q '^[EWI]:' <<<"$notes" && fail "the metainfo: $notes"
for tag in project_license metadata_license developer_name content_rating; do
    grep -q "<$tag" "$metainfo" || fail "the metainfo has no $tag"
done
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "the metainfo's licence"
# Every release with a date and notes, the newest the build's version.
releases=$(grep -c '<release ' "$metainfo")
[ "$(grep -c '<release version="[0-9.]*" date="[0-9-]*">' "$metainfo")" -eq "$releases" ] || fail "a release without a date"
[ "$(sed -n '/<release /,/<\/release>/p' "$metainfo" | grep -c '<description>')" -eq "$releases" ] || fail "a release without notes"
grep -m1 '<release ' "$metainfo" | grep -q "version=\"$(sed -n 's/^.*"Zorkubik \([0-9.]*\)".*$/\1/p' <(gzip -dc "$share/man/man6/zorkubik.6.gz"))\"" ||
    fail "the newest release is not the manual page's version"
# The metainfo together with the menu entry and the icons it refers to.
appstreamcli validate-tree --no-net "$root" || fail "the installed tree is not valid"

# Each PNG icon is the size of its folder (width and height from its header).
for size in 16 22 24 32 48 64 128 256; do
    icon="$share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$icon" ] || fail "no icon of $size pixels"
    read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }')
    [ "$w $h" = "$size $size" ] || fail "the $size-pixel icon is $w x $h"
done
grep -q "<svg" "$share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"

doc="$share/doc/zorkubik"
head -1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "no machine-readable copyright file"
gzip -dc "$doc/changelog.Debian.gz" | head -1 | grep -q '^zorkubik (' || fail "no changelog.Debian.gz"

man="$share/man/man6/zorkubik.6.gz"
[ -f "$man" ] || fail "no manual page in section 6"
warnings=$(gzip -dc "$man" | groff -k -man -Tutf8 -ww -z 2>&1)
[ -z "$warnings" ] || fail "the manual page: $warnings"
echo "installed files: valid"
