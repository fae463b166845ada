#!/bin/sh
# Runs a Windows test under Wine on a 16 KB file system of its own, mounted
# in a private mount namespace. The Wine server renames files itself, so it
# must see that mount too: the test gets a server of its own, started inside
# the namespace, through a prefix that shares the build's prefix by links.
# Where mounting is not allowed, the test runs without it and skips.
wine=$1
exe=$2
prefix=$3
dir=$(mktemp -d)
own="$prefix-small-disk"
mkdir -p "$own"
for entry in .update-timestamp dosdevices drive_c system.reg user.reg userdef.reg; do
    [ -e "$own/$entry" ] || ln -s "$prefix/$entry" "$own/$entry"
done
export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
if unshare -m --propagation private sh -c 'mount -t tmpfs -o size=16k tmpfs "$1"' sh "$dir" 2>/dev/null; then
    unshare -m --propagation private sh -c '
        mount -t tmpfs -o size=16k tmpfs "$1" || exit 1
        WINEPREFIX="$4" ZK_SMALL_DIR="Z:$(printf %s "$1" | tr / "\\\\")" "$2" "$3"
        status=$?
        WINEPREFIX="$4" "$(dirname "$2")/wineserver" -k 2>/dev/null
        exit $status' sh "$dir" "$wine" "$exe" "$own"
    status=$?
else
    WINEPREFIX="$prefix" "$wine" "$exe"
    status=$?
fi
rmdir "$dir"
exit $status
