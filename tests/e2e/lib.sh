# Shared by the end-to-end scenarios: a copy of the staged program, Wine with a prefix of its own, the
# program started in the background, its windows found and photographed, and the virtual mouse driven
# through vmouse.exe. Needs DISPLAY (an Xvfb) and E2E_OUT (the artefact folder).

E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
E2E_STAGE=$E2E_ROOT/build/windows/stage
E2E_HOME=$E2E_ROOT/build/e2e
E2E_PROGRAM=$E2E_HOME/program
export WINEPREFIX=$E2E_HOME/wineprefix
export TARN_WINEPREFIX=$WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
E2E_WINE=/usr/lib/wine/wine64
[ -x "$E2E_WINE" ] || E2E_WINE=wine
E2E_PIDS=()

log() { echo "e2e: $*" >&2; }

# A fresh program folder (no Profile files) and no settings in the registry.
e2e_fresh() {
  rm -rf "$E2E_PROGRAM"
  mkdir -p "$E2E_PROGRAM"
  cp -r "$E2E_STAGE"/. "$E2E_PROGRAM"/
  "$E2E_ROOT/cmake/wine-run" "$E2E_PROGRAM/vmouse.exe" >/dev/null 2>&1  # makes the prefix once
  "$E2E_WINE" reg delete 'HKLM\Software\KELVO' /f >/dev/null 2>&1
  return 0
}

# Starts an executable of the program folder in the background; its pid in E2E_LAST_PID.
e2e_start() {
  local exe=$1; shift
  "$E2E_WINE" "$E2E_PROGRAM/$exe" "$@" >>"$E2E_OUT/program.log" 2>&1 &
  E2E_LAST_PID=$!
  E2E_PIDS+=("$E2E_LAST_PID")
}

# Waits up to $2 seconds (default 20) for a visible window titled exactly $1; prints its X id.
e2e_wait_window() {
  local title=$1 limit=${2:-20} id i
  for i in $(seq $((limit * 5))); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

# Waits until no visible window is titled $1.
e2e_wait_gone() {
  local title=$1 limit=${2:-20} i
  for i in $(seq $((limit * 5))); do
    xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  return 1
}

# Waits for a background process to end (up to $2 seconds); false when it still runs.
e2e_wait_exit() {
  local pid=$1 limit=${2:-20} i
  for i in $(seq $((limit * 5))); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
    sleep 0.2
  done
  return 1
}

# Saves a screenshot of an X window into the artefacts as $2.png.
e2e_shot() {
  import -window "$1" "$E2E_OUT/$2.png" 2>/dev/null || import -window root "$E2E_OUT/$2.png"
}

e2e_vmouse() { "$E2E_WINE" "$E2E_PROGRAM/vmouse.exe" "$@" 2>>"$E2E_OUT/vmouse.log"; }

# Left click at client point (x, y) of window $1.
e2e_click() {
  xdotool mousemove --window "$1" "$2" "$3" sleep 0.2 click 1
}

# Ends whatever the scenarios left running, in this prefix only.
e2e_stop_all() {
  local pid
  WINEPREFIX=$WINEPREFIX wineserver -k >/dev/null 2>&1
  # A program started while the old server is still going down may attach to it and die with it.
  WINEPREFIX=$WINEPREFIX timeout 20 wineserver -w >/dev/null 2>&1
  for pid in "${E2E_PIDS[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  E2E_PIDS=()
  return 0
}
