# Shared by the scripts, cmake/wine-run and the end-to-end tests: a private X display, Wine with a prefix of
# its own, and the stopping of everything started in the background. Source it; it runs nothing by itself.
#
#   tarn_start_xvfb LOG        a private Xvfb (TARN_XVFB_SCREEN, default 1280x1024x24); exports DISPLAY
#   tarn_need_display LOG      the same, only when there is no DISPLAY
#   tarn_wine_env PREFIX       exports WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES; sets TARN_WINE
#   tarn_wine_prefix           makes $WINEPREFIX once (under a lock, for parallel runs)
#   tarn_wine_stop PREFIX      ends the prefix's wineserver and waits until it is gone
#   tarn_cleanup               (a trap) stops the prefixes in TARN_WINEPREFIXES, then the pids in TARN_BG_PIDS
#   tarn_installed_size DIR    the bytes of an installed program folder, then its five largest files; the
#                              folder's budget is TARN_INSTALLED_BUDGET bytes

TARN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TARN_BG_PIDS=()
TARN_WINEPREFIXES=()

# Starts Xvfb on a free display and exports DISPLAY. Output goes to $1 (a log file).
tarn_start_xvfb() {
  local log=$1 n
  for n in $(seq 60 140); do
    { [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; } && continue
    Xvfb ":$n" -screen 0 "${TARN_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp >"$log" 2>&1 &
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

tarn_need_display() {
  [ -n "${DISPLAY:-}" ] || tarn_start_xvfb "$1"
}

tarn_wine_env() {
  export WINEPREFIX=$1
  export WINEDEBUG=-all
  # No Mono or Gecko installer prompts: the program needs neither.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  TARN_WINE=/usr/lib/wine/wine64
  [ -x "$TARN_WINE" ] || TARN_WINE=wine
}

# Debian's Wine looks for its own fonts (Tahoma, which "MS Shell Dlg" stands for) at a path it cannot resolve
# and falls back to a wider host font; a Windows machine has them in its Fonts folder, so the prefix gets them
# there. Text measured in tests then has the widths it has on Windows.
tarn_wine_fonts() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts" font
  mkdir -p "$fonts"
  for font in /usr/share/wine/fonts/*.ttf; do
    [ -f "$font" ] && [ ! -e "$fonts/${font##*/}" ] && cp "$font" "$fonts/"
  done
  return 0
}

# The prefix is made once; its lock and boot log lie beside it. Parallel tests wait for the first to finish.
tarn_wine_prefix() {
  [ -f "$WINEPREFIX/.tarn-ready" ] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 8
    if [ ! -f "$WINEPREFIX/.tarn-ready" ]; then
      "$TARN_WINE" wineboot -i >"$WINEPREFIX-boot.log" 2>&1
      wineserver -w
      tarn_wine_fonts
      touch "$WINEPREFIX/.tarn-ready"
    fi
  ) 8>"$WINEPREFIX.lock"
}

# A program started while the old server is still going down may attach to it and die with it: wait.
tarn_wine_stop() {
  [ -d "$1" ] || return 0
  WINEPREFIX=$1 wineserver -k >/dev/null 2>&1
  WINEPREFIX=$1 timeout 20 wineserver -w >/dev/null 2>&1
  return 0
}

# Ends the given background processes and reaps them.
tarn_stop_pids() {
  local pid
  for pid in "$@"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  return 0
}

tarn_cleanup() {
  local prefix
  for prefix in "${TARN_WINEPREFIXES[@]}"; do tarn_wine_stop "$prefix"; done
  tarn_stop_pids "${TARN_BG_PIDS[@]}"
}

# The installed size budget, in bytes: the program folder with the pictures of every scale.
TARN_INSTALLED_BUDGET=$((8 * 1024 * 1024))

# Prints the bytes of every file an install put below $1 (the Profile folder holds the user's own files), then
# the five largest as "bytes path" lines, the path from $1.
tarn_installed_size() {
  find "$1" -path "$1/Profile" -prune -o -type f -printf '%s %P\n' | sort -rn |
    awk '{ total += $1; if (NR <= 5) top = top $0 "\n" } END { printf "%d\n%s", total, top }'
}
