# Shared by the scripts: a private X display and cleanup of everything started in the background.

TARN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TARN_BG_PIDS=()
TARN_WINEPREFIXES=()

# Starts Xvfb on a free display and exports DISPLAY. Output goes to $1 (a log file).
tarn_start_xvfb() {
  local log=$1 n
  for n in $(seq 60 120); do
    { [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; } && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$log" 2>&1 &
    local pid=$!
    local i
    for i in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
      TARN_BG_PIDS+=("$pid")
      export DISPLAY=":$n"
      return 0
    fi
  done
  echo "cannot start Xvfb" >&2
  return 1
}

tarn_cleanup() {
  local prefix pid
  for prefix in "${TARN_WINEPREFIXES[@]}"; do
    [ -d "$prefix" ] && WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1
  done
  for pid in "${TARN_BG_PIDS[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  return 0
}
