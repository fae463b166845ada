#!/usr/bin/env bash
# A game at rest: the processor time the program takes while it waits at the
# name prompt and then on the welcome screen, and under Wine the Wine
# server's time too, each over the same seconds, beside a bare window with
# one label left alone as long.
#
#   bench/idle_cpu.sh [linux|wine|both] [SECONDS]      (default: both 30)
#
# Needs the Linux build in build/ (zorkubik, bench_bare_window) and, for wine,
# the Windows build in build-win/; GAME and GAME_WIN name other programs, for
# example an older zorkubik to compare with. Each system gets its own Xvfb
# (bench/x_session.sh); Wine gets openbox, its own prefix (/tmp/zk-idle-prefix,
# or WINEPREFIX) and a server of its own started here, whose time is the
# server's figure. The game is copied into a fresh folder, its name prompt
# waited for (xdotool), measured, a name typed and the welcome screen
# measured. The time is user
# plus system time of the whole process (all its threads, from
# /proc/PID/stat), as a share of one core.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
buildWin=${BUILD_WIN:-$root/build-win}
which=${1:-both}
seconds=${2:-30}
work=$(mktemp -d)
. "$root/bench/x_session.sh"
trap 'stop_session; rm -rf "$work"' EXIT
hz=$(getconf CLK_TCK)

# ticks PID: user plus system time so far, in clock ticks
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# share PID...: the processes' time over the next SECONDS, each as a share
# of one core, measured over the same seconds
share() {
  local before=() pid i=0
  for pid in "$@"; do before+=("$(ticks "$pid")"); done
  sleep "$seconds"
  for pid in "$@"; do
    awk -v a="${before[$i]}" -v b="$(ticks "$pid")" -v hz="$hz" -v s="$seconds" \
      'BEGIN { printf "%.2f%% ", 100 * (b - a) / hz / s }'
    i=$((i + 1))
  done
  echo
}

wait_window() {
  for _ in $(seq 300); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "no window named $1" >&2
  return 1
}

# measure SYSTEM GAME BARE LAUNCHER...: the name prompt, the welcome screen,
# the bare window; under Wine the server's share after each
measure() {
  local system=$1 game=$2 bare=$3
  shift 3
  local launcher=("$@") extra=()
  [ -n "${server:-}" ] && extra=("$server")
  mkdir -p "$work/$system"
  cp "$game" "$work/$system/"
  (cd "$work/$system" && exec "${launcher[@]}" "$work/$system/$(basename "$game")") >/dev/null 2>&1 &
  local pid=$!
  children+=("$pid")
  wait_window "Ввод имени"
  sleep 2
  echo "$system name prompt (program, server): $(share "$pid" "${extra[@]}")"
  xdotool search --onlyvisible --name "Ввод имени" windowactivate --sync 2>/dev/null || true
  xdotool type --delay 50 Vasya
  xdotool key Return
  sleep 2
  echo "$system welcome screen (program, server): $(share "$pid" "${extra[@]}")"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  "${launcher[@]}" "$bare" >/dev/null 2>&1 &
  pid=$!
  children+=("$pid")
  sleep 3
  echo "$system bare window (program, server): $(share "$pid" "${extra[@]}")"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

if [ "$which" = linux ] || [ "$which" = both ]; then
  start_x
  export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
  mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
  server=""
  measure linux "${GAME:-$build/zorkubik}" "$build/bench_bare_window" env
fi

if [ "$which" = wine ] || [ "$which" = both ]; then
  start_x
  start_wine /tmp/zk-idle-prefix
  measure wine "${GAME_WIN:-$buildWin/zorkubik.exe}" "$buildWin/bench_bare_window.exe" "$loader"
fi
