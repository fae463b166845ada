#!/usr/bin/env bash
# Start-up to the first frame: the game beside a bare window with one label
# of the same system, started in turn on one fresh X server, timed from
# outside from the start of the process to the first frame on the screen.
#
#   bench/first_frame.sh [linux|wine|both] [N]       (default: both 15)
#
# Needs the Linux build in build/ (bench_first_frame_probe, bench_bare_window,
# zorkubik) and, for wine, the Windows build in build-win/ (zorkubik.exe,
# bench_bare_window.exe); BUILD and BUILD_WIN name other builds, GAME and
# GAME_WIN other programs, for example an older zorkubik to compare with.
# The Windows program is measured stripped, as the player's zip holds it.
# Each system gets its own Xvfb (bench/x_session.sh); Wine gets openbox on
# it, its own prefix (/tmp/zk-first-frame-prefix, or WINEPREFIX) and a
# server kept running, so that every start joins a warm server as a
# player's second program would.
# Two starts of each are thrown away (caches; the game writes its two files
# beside its copy, and every later start finds them), then bare and game are
# started alternately N times each.
#
# The first frame is seen by bench_first_frame_probe: the pixel at an offset
# from the screen's centre that the window's first frame paints in a known
# colour (the bare window's label: 2878c8; the splash picture at (100, 100):
# e465e4), read from the root window every 0.2 ms. Each window is ended once
# seen. Prints each start's time, then per program the median, the least and
# the most, and the ratio of the medians.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
buildWin=${BUILD_WIN:-$root/build-win}
which=${1:-both}
runs=${2:-15}
probe=$build/bench_first_frame_probe
work=$(mktemp -d)
. "$root/bench/x_session.sh"
trap 'stop_session; rm -rf "$work"' EXIT

# median, least and most of the numbers on stdin
summary() {
  sort -n | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.1f %.1f %.1f\n", m, v[1], v[NR] }'
}

# run NAME DX DY COLOUR COMMAND...: one start, its time appended to NAME's list
run() {
  local name=$1 dx=$2 dy=$3 colour=$4
  shift 4
  "$probe" "$dx" "$dy" "$colour" "$@" >>"$work/$name.times"
}

# measure SYSTEM BARE... -- GAME...: the warm-up, then N starts of each in turn
measure() {
  local system=$1
  shift
  local bare=() game=()
  while [ "$1" != -- ]; do bare+=("$1"); shift; done
  shift
  game=("$@")
  for _ in 1 2; do
    "$probe" 0 0 2878c8 "${bare[@]}" >/dev/null
    "$probe" -100 -50 e465e4 "${game[@]}" >/dev/null
  done
  : >"$work/bare.times"
  : >"$work/game.times"
  for _ in $(seq "$runs"); do
    run bare 0 0 2878c8 "${bare[@]}"
    run game -100 -50 e465e4 "${game[@]}"
  done
  local b g
  b=$(summary <"$work/bare.times")
  g=$(summary <"$work/game.times")
  echo "$system bare ms: $(tr '\n' ' ' <"$work/bare.times")"
  echo "$system game ms: $(tr '\n' ' ' <"$work/game.times")"
  read -r bm bl bh <<<"$b"
  read -r gm gl gh <<<"$g"
  echo "$system bare: median $bm (least $bl, most $bh)"
  echo "$system game: median $gm (least $gl, most $gh)"
  awk -v g="$gm" -v b="$bm" -v s="$system" 'BEGIN { printf "%s game / bare: %.2f\n", s, g / b }'
}

if [ "$which" = linux ] || [ "$which" = both ]; then
  start_x
  export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
  mkdir -p -m 0700 "$XDG_RUNTIME_DIR" "$work/linux"
  cp "${GAME:-$build/zorkubik}" "$work/linux/zorkubik"
  measure linux "$build/bench_bare_window" -- "$work/linux/zorkubik"
fi

if [ "$which" = wine ] || [ "$which" = both ]; then
  start_x
  start_wine /tmp/zk-first-frame-prefix
  mkdir -p "$work/wine"
  # Without its debugging information, as the player's zip has it (the
  # loader maps every section of the file).
  x86_64-w64-mingw32-strip -o "$work/wine/zorkubik.exe" "${GAME_WIN:-$buildWin/zorkubik.exe}"
  measure wine "$loader" "$buildWin/bench_bare_window.exe" -- "$loader" "$work/wine/zorkubik.exe"
fi
