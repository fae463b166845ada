#!/usr/bin/env bash
# Runs a command with an X server of its own (Xvfb on a free display), for
# tests whose windows must exist on a screen, and stops the server after it.
#
#   with_display.sh COMMAND [ARGUMENT...]
set -euo pipefail
work=$(mktemp -d "${TMPDIR:-/tmp}/zk-display.XXXXXX")
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 600); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
"$@"
