#!/usr/bin/env bash
# Runs a Windows program through wine.sh in a prefix whose screen has the
# given dots per inch (LogPixels, which Wine reads when a program starts),
# with ZK_TEST_DPI telling the program the scale it is to see.
#
#   at_dpi.sh DPI WINE_SH PREFIX PROGRAM [ARGUMENT...]
set -euo pipefail
dpi=$1 wine_sh=$2 prefix=$3
shift 3
bash "$wine_sh" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
export ZK_TEST_DPI=$dpi
# wine.sh waits for the server that wrote the value to end, so the program
# starts with a server that reads it.
exec bash "$wine_sh" "$prefix" "$@"
