# The X session that bench/first_frame.sh and bench/idle_cpu.sh run their
# programs in, sourced by both: a fresh Xvfb (1280 x 1024 x 24) on a free
# display, and Wine on it with openbox, a prefix of its own and a server of
# its own kept running (its process in $server). Every process started here
# is ended by stop_session.
children=()

free_display() {
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  echo "$n"
}

start_x() {
  local n
  n=$(free_display)
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  children+=($!)
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
  export DISPLAY=":$n"
}

# start_wine DEFAULT_PREFIX: openbox, the prefix (WINEPREFIX or the default,
# made on first use) and its server; sets $loader and $server.
start_wine() {
  openbox >/dev/null 2>&1 &
  children+=($!)
  sleep 0.5
  export WINEPREFIX=${WINEPREFIX:-$1} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  loader=/usr/lib/wine/wine64
  [ -x "$loader" ] || loader=$(command -v wine64 || command -v wine)
  wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
  [ -f "$WINEPREFIX/system.reg" ] || "$loader" wineboot -i >/dev/null 2>&1
  # A server left from an earlier run holds another X server's desktop.
  timeout 30 "$wineserver" -w || "$wineserver" -k || true
  # In the foreground here, so that its time can be read from its process.
  "$wineserver" -f -p &
  server=$!
  children+=("$server")
  sleep 0.5
}

stop_session() {
  if [ -n "${server:-}" ]; then "$wineserver" -k 2>/dev/null || true; fi
  for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done
  sleep 0.5
  for pid in "${children[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
}
