#!/usr/bin/env bash
# Runs a command with an X server of its own (Xvfb on a free display), for
# tests whose windows must exist on a screen, and stops the server after it.
# With --window-manager, openbox runs on it too: Wine without a window
# manager hands out the focus late and waits two seconds whenever a window
# hides, which a test that opens and closes many windows cannot afford.
#
# The screen is 1280x1024 pixels, or the size in ZK_TEST_SCREEN (WxH): a
# display of a larger scale has as many more pixels.
#
#   with_display.sh [--window-manager] COMMAND [ARGUMENT...]
set -euo pipefail
manager=false
if [ "${1:-}" = --window-manager ]; then
    manager=true
    shift
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/zk-display.XXXXXX")
Xvfb -displayfd 3 -screen 0 "${ZK_TEST_SCREEN:-1280x1024}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
wm=
trap 'if [ -n "$wm" ]; then kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; fi; kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 600); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
if $manager; then
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    # The manager is up once it names its own window on the root window.
    for _ in $(seq 600); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        { echo "openbox did not start" >&2; exit 1; }
fi
"$@"
