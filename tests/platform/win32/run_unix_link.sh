#!/bin/sh
# Runs the Windows test of a Unix symbolic link under Wine: a folder in
# which "h.txt" is a link to "elsewhere.txt" is made here, since Wine cannot
# make one, and handed to the test.
wine=$1
exe=$2
prefix=$3
dir=$(mktemp -d)
printf 'target\r\n' > "$dir/elsewhere.txt"
ln -s elsewhere.txt "$dir/h.txt"
WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= \
    ZK_UNIX_LINK_DIR="Z:$(printf %s "$dir" | tr / '\\')" \
    "$wine" "$exe" --gtest_filter=Win32Files.AUnixLinkThatTheSystemDoesNotMarkIsRefused
status=$?
rm -rf "$dir"
exit $status
