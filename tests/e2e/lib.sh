# Shared by the end-to-end scenarios: a copy of the staged program, Wine with a prefix of its own, the
# program started in the background, its windows found and photographed, and the virtual mouse driven
# through vmouse.exe. Needs DISPLAY (an Xvfb) and E2E_OUT (the artefact folder).

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
E2E_STAGE=$TARN_ROOT/build/windows/stage
E2E_HOME=$TARN_ROOT/build/e2e
E2E_PROGRAM=$E2E_HOME/program
tarn_wine_env "$E2E_HOME/wineprefix"
E2E_PIDS=()

log() { echo "e2e: $*" >&2; }

# A fresh program folder (no Profile files) and no settings in the registry.
e2e_fresh() {
  rm -rf "$E2E_PROGRAM"
  mkdir -p "$E2E_PROGRAM"
  cp -r "$E2E_STAGE"/. "$E2E_PROGRAM"/
  rm -rf "$E2E_PROGRAM/Profile"  # what scripts/run left in the stage is no part of a fresh install
  tarn_wine_prefix
  "$TARN_WINE" reg delete 'HKLM\Software\KELVO' /f >/dev/null 2>&1
  return 0
}

# Starts an executable of the program folder in the background; its pid in E2E_LAST_PID.
e2e_start() {
  local exe=$1; shift
  "$TARN_WINE" "$E2E_PROGRAM/$exe" "$@" >>"$E2E_OUT/program.log" 2>&1 &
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

e2e_vmouse() { "$TARN_WINE" "$E2E_PROGRAM/vmouse.exe" "$@" 2>>"$E2E_OUT/vmouse.log"; }

# Left click at client point (x, y) of window $1.
e2e_click() {
  xdotool mousemove --window "$1" "$2" "$3" sleep 0.2 click 1
}

# Ends whatever the scenarios left running, in this prefix only.
e2e_stop_all() {
  tarn_wine_stop "$WINEPREFIX"
  tarn_stop_pids "${E2E_PIDS[@]}"
  E2E_PIDS=()
}

# The windows' geometry from the program's own layout tables (tarnctl layout; a copy stays in the
# artefacts), as shell arrays named after window and constant: LAYOUT_main_window_apply=(left top right
# bottom), LAYOUT_button_page_labels_3 for a table's row, LAYOUT_main_window_profileTabs_1 for an outline's
# bounding rectangle, LAYOUT_main_window_size=(width height), and
# LAYOUT_performance_page_speedClickLeft=number. A name that is gone stops the scenarios (set -u).
# $1, when given, is the display scale in percent the windows are laid out at (E2E_SCALE); default 100.
# A scale loaded before loads again from E2E_LAYOUTS, without starting Wine.
declare -gA E2E_LAYOUTS=()
e2e_load_layout() {
  local percent=${1:-100} json=$E2E_OUT/layout.json
  [ "$percent" = 100 ] || json=$E2E_OUT/layout-$percent.json
  if [ -z "${E2E_LAYOUTS[$percent]:-}" ]; then
    local definitions
    definitions=$(e2e_read_layout "$percent" "$json") || return 1
    E2E_LAYOUTS[$percent]=$definitions
  fi
  eval "${E2E_LAYOUTS[$percent]}"
  E2E_SCALE=$percent
  PAGE_TOP=${LAYOUT_main_window_pageArea[1]}
  MACRO_PAGE_TOP=${LAYOUT_main_window_macroPageArea[1]}
}
# The shell definitions of the layout at $1 percent; tarnctl's output is kept in $2.
e2e_read_layout() {
  tarn_wine_prefix
  "$TARN_WINE" "$E2E_STAGE/tarnctl.exe" layout --scale "$1" >"$2" 2>>"$E2E_OUT/program.log" || return 1
  # A layout the reader cannot take stops the scenarios here, not later with a name that is missing.
  python3 - "$2" <<'PY'
import json, sys
FIELDS = {"rects": ("left", "top", "right", "bottom"), "sizes": ("width", "height")}
for window, parts in json.load(open(sys.argv[1])).items():
    for part, fields in FIELDS.items():
        for name, value in parts.get(part, {}).items():
            rows = enumerate(value) if isinstance(value, list) else [(None, value)]
            for index, row in rows:
                suffix = "" if index is None else "_%d" % index
                print("LAYOUT_%s_%s%s=(%s)" % (window, name, suffix, " ".join(str(row[f]) for f in fields)))
    # An outline (a tab's polygon) as its bounding rectangle, so centre() finds a point inside it.
    # A single outline (a list of points) gets the plain name, a table of them an index.
    for name, value in parts.get("outlines", {}).items():
        rows = enumerate(value) if value and isinstance(value[0], list) else [(None, value)]
        for index, points in rows:
            xs, ys = [p["x"] for p in points], [p["y"] for p in points]
            suffix = "" if index is None else "_%d" % index
            print("LAYOUT_%s_%s%s=(%d %d %d %d)" % (window, name, suffix, min(xs), min(ys), max(xs), max(ys)))
    for name, number in parts.get("numbers", {}).items():
        print("LAYOUT_%s_%s=%d" % (window, name, number))
PY
}
E2E_SCALE=100

# A length at the loaded layout's scale, rounded as the windows round (half away from zero), for the few
# points the scenarios keep outside the layout tables (a bare spot, a point inside a menu row's text).
scaled() {
  local length=$(($1 * E2E_SCALE))
  [ "$length" -ge 0 ] && echo $(((length + 50) / 100)) || echo $((-((-length + 50) / 100)))
}
# A point "x y" at the loaded layout's scale.
scaled_point() { echo "$(scaled "$1") $(scaled "$2")"; }

# Makes WINEPREFIX a copy of the scenarios' prefix whose display has $1 dots per inch (Wine reads the value
# when a process starts), so the scenarios' own prefix stays at 96. The copy is made once and kept.
e2e_dpi_prefix() {
  local base=$E2E_HOME/wineprefix dpi_prefix=$E2E_HOME/wineprefix-dpi
  if [ ! -f "$dpi_prefix/.tarn-ready" ]; then
    tarn_wine_env "$base"
    tarn_wine_prefix
    tarn_wine_stop "$base"  # its registry written out before the copy
    rm -rf "$dpi_prefix" "$dpi_prefix.partial"
    cp -a "$base" "$dpi_prefix.partial" && mv "$dpi_prefix.partial" "$dpi_prefix" || return 1
  fi
  tarn_wine_env "$dpi_prefix"
  "$TARN_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}

# The centre of a layout rectangle (its name without LAYOUT_): "x y".
centre() {
  local -n rect=LAYOUT_$1
  echo "$(((rect[0] + rect[2]) / 2)) $(((rect[1] + rect[3]) / 2))"
}
# A point of a page (button, performance, lighting) in the main window: "x y". The macro page sits at
# (0, MACRO_PAGE_TOP).
page_point() { echo "$1 $(($2 + PAGE_TOP))"; }
