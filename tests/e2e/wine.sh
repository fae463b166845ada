#!/usr/bin/env bash
# Runs a Windows program under Wine in the prefix named by the first
# argument, which is made on first use; Wine's own messages are left out.
#
#   wine.sh PREFIX PROGRAM [ARGUMENT...]
set -euo pipefail
export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
shift
loader=/usr/lib/wine/wine64
[ -x "$loader" ] || loader=$(command -v wine64 || command -v wine)
[ -f "$WINEPREFIX/system.reg" ] || "$loader" wineboot -i >/dev/null 2>&1
# A Wine server lingers for a few seconds after its last program, and a
# program started meanwhile joins it and takes its desktop: the screen size
# and window manager of the X server the earlier program ran on. Wait for it
# to end, so that each run sees its own X server.
server=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
timeout 30 "$server" -w || "$server" -k || true
exec "$loader" "$@"
