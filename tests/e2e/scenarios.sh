#!/usr/bin/env bash
# The staged program under Wine, driven by real X input (xdotool) and by its virtual mouse (vmouse.exe).
# Needs DISPLAY; writes screenshots and logs into $1 (default build/test-results/e2e) and one line per
# scenario, "pass NAME" or "fail NAME: why", into $1/scenarios.txt. Exit status 0 when all passed.
set -uo pipefail
E2E_OUT=$(mkdir -p "${1:-build/test-results/e2e}" && cd "${1:-build/test-results/e2e}" && pwd)
source "$(dirname "$0")/lib.sh"
cd "$TARN_ROOT"
: >"$E2E_OUT/scenarios.txt"
trap e2e_stop_all EXIT
e2e_load_layout || { echo "fail layout: tarnctl layout gave no layout" | tee -a "$E2E_OUT/scenarios.txt" >&2; exit 1; }

MAIN='Kelvo Tarn Mouse Driver Program'
# Points outside the layout tables: a window's own top-left corner (inside any window, on no control) and
# the program's icon in Wine's tray window.
WINDOW_CORNER=(4 4)
TRAY_ICON=(10 10)
# The tray menu: its five items (Open, Export profile, Import profile, Language, Exit) inside Wine's 3-pixel
# frame; the language menu beside it holds every shipped language.
TRAY_FRAME=3
TRAY_ITEM_HEIGHT=${LAYOUT_tray_menu_itemSize[1]}
TRAY_MENU_HEIGHT=$((TRAY_FRAME + 5 * TRAY_ITEM_HEIGHT + TRAY_FRAME))
LANGUAGE_COUNT=$(($(ls lang/*.xml | wc -l)))  # English is language.xml and en.xml: one of each
LANGUAGE_MENU_HEIGHT=$((TRAY_FRAME + LANGUAGE_COUNT * TRAY_ITEM_HEIGHT + TRAY_FRAME))
# A point in the middle of item $1 (0 = Open) of the tray menu, in the menu's own window: "x y".
tray_item() { echo "40 $((TRAY_FRAME + $1 * TRAY_ITEM_HEIGHT + TRAY_ITEM_HEIGHT / 2))"; }
TRAY_LANGUAGE=($(tray_item 3))
TRAY_EXIT=($(tray_item 4))
BOX='KelvoTarnInfoDlg'
failures=0
tarnctl() { "$TARN_WINE" "$E2E_PROGRAM/tarnctl.exe" "$@"; }

# Runs one scenario function; its last message explains a failure.
scenario() {
  local name=$1 started=$SECONDS
  E2E_WHY=""
  if "$name"; then
    echo "pass $name ($((SECONDS - started)) s)" | tee -a "$E2E_OUT/scenarios.txt" >&2
  else
    echo "fail $name: $E2E_WHY" | tee -a "$E2E_OUT/scenarios.txt" >&2
    failures=$((failures + 1))
    import -window root "$E2E_OUT/failed-$name.png" 2>/dev/null
  fi
  e2e_stop_all
}
why() { E2E_WHY=$*; return 1; }

# A fresh program folder and registry, the virtual program started, its main window found (MAIN_ID).
start_fresh() {
  e2e_fresh
  start_program
}

# The virtual program started on the folder and registry as they are (PROGRAM_PID), its main window found
# (MAIN_ID).
start_program() {
  e2e_start TarnConfigVirtual.exe
  PROGRAM_PID=$E2E_LAST_PID
  MAIN_ID=$(e2e_wait_window "$MAIN" 30) || {
    kill -0 "$PROGRAM_PID" 2>/dev/null && log "the program runs without a main window" || log "the program ended"
    return 1
  }
  sleep 1
}

# Gives a box the keyboard by clicking its corner (no window manager to activate it), then presses keys.
box_keys() {
  local box=$1; shift
  xdotool mousemove --window "$box" "${WINDOW_CORNER[@]}" sleep 0.2 click 1 sleep 0.3 key "$@"
}

# The untitled window $1 pixels high: a menu, not the whole screen, not a sliver (a menu closed before stays
# mapped at a few pixels), not a tooltip still fading out from the window.
menu_window() {
  local menu
  for _ in $(seq 25); do
    menu=$(xdotool search --onlyvisible --name '^$' 2>/dev/null | while read -r w; do
      g=$(xdotool getwindowgeometry "$w" 2>/dev/null | awk '/Geometry/ {print $2}')
      [ "${g#*x}" = "$1" ] && [ "${g%x*}" -gt 20 ] && echo "$w"; done | tail -n 1)
    [ -n "$menu" ] && { echo "$menu"; return 0; }
    sleep 0.2
  done
  return 1
}

tray_menu() {  # right click on the program's tray icon; prints the menu's X window
  local tray
  tray=$(xdotool search --onlyvisible --name '^Wine System Tray$' | head -n 1)
  [ -n "$tray" ] || return 1
  xdotool mousemove --window "$tray" "${TRAY_ICON[@]}" sleep 0.3 click 3
  menu_window "$TRAY_MENU_HEIGHT"
}

factory_mouse() {  # the mouse state the factory settings give, as tarnctl computes it
  tarnctl profile new "$E2E_HOME/factory.cfg" --language "$E2E_PROGRAM/language.xml" >/dev/null &&
    tarnctl traffic "$E2E_HOME/factory.cfg" | python3 -c 'import json,sys; print(json.dumps(json.load(sys.stdin)["mouse"], sort_keys=True))'
}
mouse_state() { e2e_vmouse state | python3 -c 'import json,sys; print(json.dumps(json.load(sys.stdin), sort_keys=True))'; }

# Clicks Apply and waits until the settings were saved (Profile1.cfg written). The progress dialog, when it
# was caught on screen, is shot into progress-dialog.png and PROGRESS_SHOT names that file.
apply_and_wait() {
  rm -f "$E2E_PROGRAM/Profile/Profile1.cfg.stamp"
  local before
  before=$(stat -c %Y.%s "$E2E_PROGRAM/Profile/Profile1.cfg" 2>/dev/null)
  rm -f "$E2E_OUT/progress-dialog.png"
  PROGRESS_SHOT=""
  e2e_click "$MAIN_ID" $(centre main_window_apply)
  # The dialog stays for the write's last pause (700 ms): looked for often, and shot on its own (never the
  # screen in its place, which would pass for a drawn text).
  local progress _
  for _ in $(seq 60); do
    progress=$(xdotool search --onlyvisible --name '^KelvoTarnProcessDlg$' 2>/dev/null | head -n 1)
    if [ -n "$progress" ]; then
      import -window "$progress" "$E2E_OUT/progress-dialog.png" 2>/dev/null && PROGRESS_SHOT=$E2E_OUT/progress-dialog.png
      break
    fi
    sleep 0.05
  done
  local saved=0
  for _ in $(seq 50); do
    sleep 0.2
    [ "$(stat -c %Y.%s "$E2E_PROGRAM/Profile/Profile1.cfg" 2>/dev/null)" != "$before" ] && saved=1 && break
  done
  [ "$saved" = 1 ] || return 1
  # Saved first, then written to the mouse: done when the progress dialog is gone (what the mouse holds and
  # the write lock that tarnctl waits for are read after it).
  e2e_wait_gone KelvoTarnProcessDlg 20
}

startup_centred() {
  start_fresh || why "no main window" || return 1
  e2e_shot "$MAIN_ID" main-window
  local screen_w screen_h x y w h width=${LAYOUT_main_window_size[0]} height=${LAYOUT_main_window_size[1]}
  read -r screen_w screen_h < <(xdotool getdisplaygeometry)
  eval "$(xdotool getwindowgeometry --shell "$MAIN_ID")"
  x=$X y=$Y w=$WIDTH h=$HEIGHT
  [ "$w" = "$width" ] && [ "$h" = "$height" ] || why "size ${w}x$h" || return 1
  [ $((x - (screen_w - width) / 2)) -ge -2 ] && [ $((x - (screen_w - width) / 2)) -le 2 ] || why "left $x" || return 1
  local dy=$((y - (screen_h - height) / 2))
  [ "$dy" -ge -30 ] && [ "$dy" -le 30 ] || why "top $y" || return 1
  # Start-up saved nothing but the first-run marker and the factory files.
  [ -f "$E2E_PROGRAM/Profile/Profile1.cfg" ] || why "no Profile1.cfg after start-up" || return 1
}

keys_and_name() {
  start_fresh || why "no main window" || return 1
  local -n edit=LAYOUT_main_window_nameEdit
  e2e_click "$MAIN_ID" $((edit[2] - 6)) $(((edit[1] + edit[3]) / 2))  # the name edit, after its text
  xdotool key --delay 30 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 30 "ab"
  xdotool key --delay 50 space Return Escape
  xdotool type --delay 30 "cd"
  xdotool type --delay 20 "$(printf 'x%.0s' $(seq 60))"
  sleep 0.5
  e2e_shot "$MAIN_ID" main-window-name-typed
  xdotool search --onlyvisible --name "^$MAIN\$" >/dev/null || why "Enter or Escape closed the window" || return 1
  apply_and_wait || why "Apply saved nothing" || return 1
  local name expected
  expected="abcd$(printf 'x%.0s' $(seq 46))"
  name=$(tarnctl profile show "$E2E_PROGRAM/Profile/Profile1.cfg" |
    python3 -c 'import json,sys; print(json.load(sys.stdin)["profileName"])')
  [ "$name" = "$expected" ] || why "saved name '$name', expected '$expected'" || return 1
  # Space on a focused button must not press it: Reset would ask.
  e2e_click "$MAIN_ID" $(centre main_window_reset) && xdotool key Escape  # focus to Reset; its question is cancelled
  e2e_wait_gone "$BOX" 5 || why "Reset question did not close with Escape" || return 1
  xdotool key space Return
  sleep 1
  ! xdotool search --onlyvisible --name "^$BOX\$" >/dev/null || why "Space or Enter pressed a button" || return 1
}

# True when the text area of a progress dialog's shot ($1) differs from the bare skin picture there: the
# dialog's text was drawn. The area ends above the bar (which moves) and at the window's right edge.
progress_text_drawn() {
  local -n text=LAYOUT_progress_text bar=LAYOUT_progress_bar size=LAYOUT_progress_size
  local right=$((text[2] < size[0] ? text[2] : size[0])) bottom=${bar[1]} differing
  local area="$((right - text[0]))x$((bottom - text[1]))+${text[0]}+${text[1]}"
  convert "$1" -crop "$area" +repage "$E2E_OUT/progress-text.png" &&
    convert "$E2E_PROGRAM/skins/Progress_Bar/Progress_Normal.png" -crop "$area" +repage "$E2E_OUT/progress-bare.png" ||
    return 1
  differing=$(compare -metric AE "$E2E_OUT/progress-text.png" "$E2E_OUT/progress-bare.png" null: 2>&1)
  log "progress dialog: $differing pixels of its text area differ from the bare skin"
  [ "${differing%%.*}" -gt 40 ] 2>/dev/null
}

apply_writes_factory() {
  start_fresh || why "no main window" || return 1
  local expected actual
  expected=$(factory_mouse) || why "tarnctl traffic failed" || return 1
  apply_and_wait || why "Apply saved nothing" || return 1
  # The progress dialog came up with its text during the write and is gone after it.
  [ -n "$PROGRESS_SHOT" ] || why "no progress dialog seen during the Apply" || return 1
  progress_text_drawn "$PROGRESS_SHOT" || why "the progress dialog showed no text" || return 1
  # Wine without a window manager waits 2 s for a window it hides: a few seconds, not a speed goal.
  e2e_wait_gone KelvoTarnProcessDlg 6 || why "the progress dialog stayed after the write" || return 1
  actual=$(mouse_state)
  [ "$actual" = "$expected" ] || why "mouse state $actual, expected $expected" || return 1
  "$TARN_WINE" reg query 'HKLM\Software\KELVO\TarnMouse' /v ConfigInfo 2>/dev/null | grep -q REG_BINARY ||
    why "ConfigInfo not saved" || return 1
}

# Read again when reg.exe itself fails (seen once in a full run beside other work): an unread value would pass for
# a changed one.
config_info() {
  local _ value
  for _ in 1 2 3; do
    value=$("$TARN_WINE" reg query 'HKLM\Software\KELVO\TarnMouse' /v ConfigInfo 2>/dev/null) && break
  done
  printf '%s\n' "$value" | tr -d '\r'
}

# The mouse refuses one request of an Apply (vmouse fail K; a write makes 8: the button table's report and
# two data pieces, colour, mode, the sensitivity table's report and data, rate). Without the button table
# nothing is saved, a box says so, the page keeps the edit (the report rate) and the next Apply writes the
# mouse whole with it; a refused colour report does not stop the saving.
apply_fault_then_recover() {
  start_fresh || why "no main window" || return 1
  local file table k rate box
  apply_and_wait || why "the first Apply saved nothing" || return 1
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_1)  # performance tab
  for k in 1 3; do
    # A new rate each time (125 Hz is 8, 500 Hz is 2), so that the mouse shows whether it got it.
    if [ $k = 1 ]; then page_press performance_page_rates_0; rate=8; else page_press performance_page_rates_1; rate=2; fi
    sleep 1  # a new save is told by the file's time, in seconds
    file=$(md5sum <"$E2E_PROGRAM/Profile/Profile1.cfg")
    table=$(config_info)
    e2e_vmouse fail $k >/dev/null || why "vmouse fail $k" || return 1
    e2e_click "$MAIN_ID" $(centre main_window_apply)
    box=$(e2e_wait_window "$BOX" 20) || why "no box told that request $k was refused" || return 1
    [ $k = 1 ] && e2e_shot "$box" write-refused-box
    [ "$(md5sum <"$E2E_PROGRAM/Profile/Profile1.cfg")" = "$file" ] || why "request $k failed: Profile1.cfg changed" ||
      return 1
    [ "$(config_info)" = "$table" ] ||
      why "request $k failed: ConfigInfo changed (before: $(echo "${table:-unread}" | tail -n 2 | tr -s ' '))" || return 1
    [ "$(state_field rate)" != $rate ] || why "request $k failed, yet the mouse has the new rate" || return 1
    box_keys "$box" Return
    e2e_wait_gone "$BOX" 10 || why "the box did not close" || return 1
    apply_and_wait || why "the Apply after request $k failed saved nothing" || return 1
    [ "$(state_field rate)" = $rate ] || why "the edit did not stay on the page: mouse rate $(state_field rate)" ||
      return 1
    [ "$(mouse_state)" = "$(profile_mouse)" ] || why "after request $k failed: mouse state $(mouse_state)" || return 1
  done
  page_shot write-refused-edits-kept
  sleep 1
  e2e_vmouse fail 4 >/dev/null || why "vmouse fail 4" || return 1
  apply_and_wait || why "a refused colour report stopped the saving" || return 1
  ! xdotool search --onlyvisible --name "^$BOX\$" >/dev/null || why "a box for a write that reached the mouse" || return 1
  [ "$(mouse_state)" = "$(profile_mouse)" ] || why "after the colour report failed: mouse state $(mouse_state)" || return 1
}

# The mouse's driver cannot be opened at start (not installed, or blocked by Windows): the program runs,
# says so once, says it again for an Apply, and writes the Profile with the user's edit as soon as the
# driver is there, without a restart or a plug.
driver_missing_then_installed() {
  e2e_fresh
  TARN_VIRTUAL_NO_DRIVER=1 e2e_start TarnConfigVirtual.exe
  PROGRAM_PID=$E2E_LAST_PID
  MAIN_ID=$(e2e_wait_window "$MAIN" 30) || why "no main window" || return 1
  local box
  box=$(e2e_wait_window "$BOX" 20) || why "the missing driver was not told" || return 1
  sleep 0.5
  e2e_shot "$box" driver-missing-box
  box_keys "$box" Return
  e2e_wait_gone "$BOX" 10 || why "the box did not close" || return 1
  sleep 6  # longer than the retry period: the driver is still missing, and nothing is told again
  ! xdotool search --onlyvisible --name "^$BOX\$" >/dev/null || why "the missing driver was told twice" || return 1
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_1)  # performance tab
  page_press performance_page_rates_0  # 125Hz: rate 8
  e2e_click "$MAIN_ID" $(centre main_window_apply)
  box=$(e2e_wait_window "$BOX" 20) || why "an Apply without the driver told nothing" || return 1
  box_keys "$box" Return
  e2e_wait_gone "$BOX" 10 || why "the box did not close" || return 1
  [ "$(state_field rate)" != 8 ] || why "the mouse has the rate without a driver" || return 1
  e2e_vmouse driver on >/dev/null || why "vmouse driver on" || return 1
  local i
  for i in $(seq 30); do [ "$(state_field rate)" = 8 ] && break; sleep 0.5; done
  [ "$(state_field rate)" = 8 ] || why "the driver opened, the Profile was not written: rate $(state_field rate)" ||
    return 1
  [ "$(profile_field reportRate)" = 8 ] || why "the written Profile was not saved" || return 1
  ! xdotool search --onlyvisible --name "^$BOX\$" >/dev/null || why "a box for a write that succeeded" || return 1
}

saved_name() {  # the profile name in Profile1.cfg; fails when the file is not a readable Profile file
  tarnctl profile show "$E2E_PROGRAM/Profile/Profile1.cfg" 2>/dev/null |
    python3 -c 'import json,sys; print(json.load(sys.stdin)["profileName"])' 2>/dev/null
}

# The program killed at a random moment of an Apply, twenty times: Profile1.cfg is always the file before
# the Apply or the file it writes, whole (readable, with the old or the new name), never a mix.
apply_killed_at_random() {
  start_fresh || why "no main window" || return 1
  apply_and_wait || why "the first Apply saved nothing" || return 1
  local -n edit=LAYOUT_main_window_nameEdit
  local round previous name pause
  previous=$(saved_name) || why "the first save is not readable" || return 1
  for round in $(seq 20); do
    if [ "$round" -gt 1 ]; then
      e2e_start TarnConfigVirtual.exe
      PROGRAM_PID=$E2E_LAST_PID
      MAIN_ID=$(e2e_wait_window "$MAIN" 30) || why "round $round: no main window" || return 1
      sleep 0.5
    fi
    e2e_click "$MAIN_ID" $((edit[2] - 6)) $(((edit[1] + edit[3]) / 2))
    xdotool key --delay 10 End $(printf 'BackSpace %.0s' $(seq 12))
    xdotool type --delay 10 "Round$round"
    e2e_click "$MAIN_ID" $(centre main_window_apply)
    # 0 to 400 ms: before the write, during it (about 150 ms with the virtual mouse), at the save, after it.
    pause=$((RANDOM % 400))
    sleep "0.$(printf %03d "$pause")"
    kill -9 "$PROGRAM_PID" 2>/dev/null
    e2e_stop_all
    name=$(saved_name) || why "round $round (killed after $pause ms): Profile1.cfg is not readable" || return 1
    [ "$name" = "$previous" ] || [ "$name" = "Round$round" ] ||
      why "round $round: saved name '$name', expected '$previous' or 'Round$round'" || return 1
    log "apply killed: round $round after $pause ms, Profile1.cfg holds '$name'"
    previous=$name
  done
}

reset_cancel() {
  start_fresh || why "no main window" || return 1
  apply_and_wait || why "Apply saved nothing" || return 1
  local state_before file_before box
  state_before=$(mouse_state)
  file_before=$(md5sum <"$E2E_PROGRAM/Profile/Profile1.cfg")
  e2e_click "$MAIN_ID" $(centre main_window_reset)
  box=$(e2e_wait_window "$BOX" 10) || why "Reset asked nothing" || return 1
  e2e_shot "$box" message-box-two-buttons
  # Exit from the tray menu is refused while the question is open.
  local menu
  menu=$(tray_menu) || why "no tray menu" || return 1
  e2e_shot "$menu" tray-menu
  xdotool mousemove --window "$menu" "${TRAY_EXIT[@]}" sleep 0.3 click 1
  sleep 2
  kill -0 "$PROGRAM_PID" 2>/dev/null || why "Exit quit while the Reset question was open" || return 1
  xdotool search --onlyvisible --name "^$BOX\$" >/dev/null || why "the question went away" || return 1
  box_keys "$box" Escape
  e2e_wait_gone "$BOX" 5 || why "Cancel did not close the question" || return 1
  sleep 1
  [ "$(mouse_state)" = "$state_before" ] || why "Cancel changed the mouse" || return 1
  [ "$(md5sum <"$E2E_PROGRAM/Profile/Profile1.cfg")" = "$file_before" ] || why "Cancel changed Profile1.cfg" || return 1
}

second_instance() {
  start_fresh || why "no main window" || return 1
  e2e_click "$MAIN_ID" $(centre main_window_close)  # close button: hide to the tray
  e2e_wait_gone "$MAIN" 10 || why "close button did not hide the window" || return 1
  e2e_start TarnConfigVirtual.exe
  local second=$E2E_LAST_PID
  e2e_wait_exit "$second" 20 || why "the second copy kept running" || return 1
  e2e_wait_window "$MAIN" 10 >/dev/null || why "the first copy did not come back" || return 1
  [ "$(xdotool search --onlyvisible --name "^$MAIN\$" | wc -l)" = 1 ] || why "two main windows" || return 1
  kill -0 "$PROGRAM_PID" 2>/dev/null || why "the first copy ended" || return 1
}

# The Start-menu shortcut's launcher: with no copy running it starts the program (the shell asks for the
# rights its manifest names: no prompt under Wine) and ends; with a copy waiting in the tray it wakes that copy
# and ends, and no second copy runs. (The folder's TarnConfig.exe is the virtual build here.)
launcher_starts_or_wakes() {
  e2e_fresh
  cp "$E2E_PROGRAM/TarnConfigVirtual.exe" "$E2E_PROGRAM/TarnConfig.exe"
  e2e_start TarnLaunch.exe
  local launcher=$E2E_LAST_PID program
  MAIN_ID=$(e2e_wait_window "$MAIN" 30) || why "the launcher started no program" || return 1
  e2e_wait_exit "$launcher" 20 || why "the launcher kept running" || return 1
  program=$(pgrep -f 'TarnConfig\.exe' | head -n 1)
  [ -n "$program" ] || why "no TarnConfig.exe process" || return 1
  e2e_click "$MAIN_ID" $(centre main_window_close)
  e2e_wait_gone "$MAIN" 10 || why "the close button did not hide the window" || return 1
  e2e_start TarnLaunch.exe
  launcher=$E2E_LAST_PID
  e2e_wait_exit "$launcher" 20 || why "the second launch kept running" || return 1
  e2e_wait_window "$MAIN" 10 >/dev/null || why "the launcher did not wake the waiting copy" || return 1
  [ "$(pgrep -fc 'TarnConfig\.exe')" = 1 ] || why "$(pgrep -fc 'TarnConfig\.exe') copies run" || return 1
  kill -0 "$program" 2>/dev/null || why "the first copy ended" || return 1
}

absent_at_start() {
  e2e_fresh
  TARN_VIRTUAL_UNPLUGGED=1 e2e_start TarnConfigVirtual.exe
  local pid=$E2E_LAST_PID box
  box=$(e2e_wait_window "$BOX" 30) || why "no message" || return 1
  e2e_shot "$box" message-box-one-button
  ! xdotool search --onlyvisible --name "^$MAIN\$" >/dev/null || why "main window shown without the mouse" || return 1
  box_keys "$box" Return
  e2e_wait_exit "$pid" 15 || why "the program did not end" || return 1
}

unplug_and_plug() {
  start_fresh || why "no main window" || return 1
  local expected
  expected=$(factory_mouse) || why "tarnctl traffic failed" || return 1
  e2e_click "$MAIN_ID" $(centre main_window_reset)
  e2e_wait_window "$BOX" 10 >/dev/null || why "Reset asked nothing" || return 1
  e2e_vmouse unplug >/dev/null || why "vmouse unplug failed" || return 1
  e2e_wait_gone "$BOX" 10 || why "the question stayed open after unplugging" || return 1
  e2e_wait_gone "$MAIN" 10 || why "the window stayed visible after unplugging" || return 1
  # Restoring while the mouse is away does nothing.
  e2e_start TarnConfigVirtual.exe
  e2e_wait_exit "$E2E_LAST_PID" 20 || why "the second copy kept running" || return 1
  sleep 1
  ! xdotool search --onlyvisible --name "^$MAIN\$" >/dev/null || why "window shown without the mouse" || return 1
  e2e_vmouse plug >/dev/null || why "vmouse plug failed" || return 1
  e2e_start TarnConfigVirtual.exe
  e2e_wait_exit "$E2E_LAST_PID" 20 || why "the second copy kept running" || return 1
  MAIN_ID=$(e2e_wait_window "$MAIN" 10) || why "window not restored after plugging back" || return 1
  sleep 1
  # The reopened channel carries the settings: Apply reaches the mouse.
  apply_and_wait || why "Apply saved nothing" || return 1
  [ "$(mouse_state)" = "$expected" ] || why "the mouse did not get the settings after plugging back" || return 1
}

tray_exit() {
  start_fresh || why "no main window" || return 1
  local menu
  menu=$(tray_menu) || why "no tray menu" || return 1
  xdotool mousemove --window "$menu" "${TRAY_EXIT[@]}" sleep 0.3 click 1
  e2e_wait_exit "$PROGRAM_PID" 20 || why "Exit did not quit" || return 1
}

# The installer asks the running copy to quit through a machine-wide event (it reaches a copy in any user's
# session, where no window message does): the program quits as from its tray menu.
quit_on_request() {
  start_fresh || why "no main window" || return 1
  "$TARN_WINE" "$PWD/build/windows/tests/windows/fixture/install_check.exe" signal 'Global\TarnConfigQuit' ||
    why "the quit request could not be set (the program makes it)" || return 1
  e2e_wait_exit "$PROGRAM_PID" 20 || why "the program did not quit on the request" || return 1
}

missing_hook_library() {
  e2e_fresh
  rm -f "$E2E_PROGRAM/Harpin.dll"
  e2e_start TarnConfigVirtual.exe
  local warning
  warning=$(e2e_wait_window Warning 30) || why "no warning" || return 1
  e2e_shot "$warning" harpin-warning
  box_keys "$warning" Return
  e2e_wait_window "$MAIN" 20 >/dev/null || why "the program did not run on" || return 1
  ! xdotool search --onlyvisible --name '^Warning$' >/dev/null || why "the warning showed twice" || return 1
}

tray_window() { xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null | head -n 1; }

# The start at logon (/tray): a normal start with the window left in the tray; a second start with the
# switch ends without showing it; the tray icon brings it.
tray_start() {
  e2e_fresh
  e2e_start TarnConfigVirtual.exe /tray
  PROGRAM_PID=$E2E_LAST_PID
  local tray="" i
  for i in $(seq 150); do tray=$(tray_window) && [ -n "$tray" ] && break; sleep 0.2; done
  [ -n "$tray" ] || why "no tray icon" || return 1
  sleep 2
  kill -0 "$PROGRAM_PID" 2>/dev/null || why "the program ended" || return 1
  ! xdotool search --onlyvisible --name "^$MAIN\$" >/dev/null || why "the window showed" || return 1
  xdotool search --name "^$MAIN\$" >/dev/null || why "no main window, not even hidden" || return 1
  import -window root "$E2E_OUT/tray-start.png" 2>/dev/null
  # Start-up did its work: the factory Profile files are there.
  [ -f "$E2E_PROGRAM/Profile/Profile1.cfg" ] || why "no Profile1.cfg after a tray start" || return 1
  e2e_start TarnConfigVirtual.exe /tray
  e2e_wait_exit "$E2E_LAST_PID" 20 || why "the second tray start kept running" || return 1
  sleep 1
  ! xdotool search --onlyvisible --name "^$MAIN\$" >/dev/null || why "a second tray start showed the window" || return 1
  xdotool mousemove --window "$tray" "${TRAY_ICON[@]}" sleep 0.3 click --repeat 2 --delay 80 1
  MAIN_ID=$(e2e_wait_window "$MAIN" 10) || why "a double click on the tray icon did not show the window" || return 1
  e2e_shot "$MAIN_ID" main-window-from-tray
}

# The start at logon without the mouse: no box, no window, no tray icon; plugging the mouse in starts the
# program into the tray as if it had been there.
# A fresh start at logon without the mouse (PROGRAM_PID), still waiting a few seconds later.
start_waiting_for_mouse() {
  e2e_fresh
  TARN_VIRTUAL_UNPLUGGED=1 e2e_start TarnConfigVirtual.exe /tray
  PROGRAM_PID=$E2E_LAST_PID
  sleep 5
  kill -0 "$PROGRAM_PID" 2>/dev/null || why "the program ended instead of waiting" || return 1
}
tray_start_without_mouse() {
  start_waiting_for_mouse || return 1
  ! xdotool search --onlyvisible --name "^$BOX\$" >/dev/null || why "a box at a start at logon" || return 1
  [ -z "$(tray_window)" ] || why "a tray icon before the mouse came" || return 1
  [ ! -f "$E2E_PROGRAM/Profile/Profile1.cfg" ] || why "the program started without the mouse" || return 1
  e2e_vmouse plug >/dev/null || why "vmouse plug failed" || return 1
  local tray="" i
  for i in $(seq 150); do tray=$(tray_window) && [ -n "$tray" ] && break; sleep 0.2; done
  [ -n "$tray" ] || why "no tray icon after the mouse came" || return 1
  ! xdotool search --onlyvisible --name "^$MAIN\$" >/dev/null || why "the window showed" || return 1
  for i in $(seq 25); do [ -f "$E2E_PROGRAM/Profile/Profile1.cfg" ] && break; sleep 0.2; done
  [ -f "$E2E_PROGRAM/Profile/Profile1.cfg" ] || why "no Profile1.cfg after the mouse came" || return 1
}

# A start at logon waiting for its mouse already holds the program's mark: a second start at logon ends at
# once and leaves it waiting; the installer's quit request ends the wait and the copy.
waiting_copy_holds_the_mark() {
  start_waiting_for_mouse || return 1
  TARN_VIRTUAL_UNPLUGGED=1 e2e_start TarnConfigVirtual.exe /tray
  e2e_wait_exit "$E2E_LAST_PID" 20 || why "a second start at logon kept running beside the waiting copy" || return 1
  kill -0 "$PROGRAM_PID" 2>/dev/null || why "the waiting copy ended with the second start" || return 1
  "$TARN_WINE" "$PWD/build/windows/tests/windows/fixture/install_check.exe" signal 'Global\TarnConfigQuit' ||
    why "the quit request could not be set" || return 1
  e2e_wait_exit "$PROGRAM_PID" 20 || why "the waiting copy did not end on the quit request" || return 1
}

# Chooses item $1 of the tray's language menu (in the order of the shipped tags: en de es fr it ja ...) and
# waits for the program to start again; $2, when given, names a screenshot of the open menu.
choose_language() {
  local menu languages
  menu=$(tray_menu) || why "no tray menu" || return 1
  xdotool mousemove --window "$menu" "${TRAY_LANGUAGE[@]}" sleep 0.3 click 1
  languages=$(menu_window "$LANGUAGE_MENU_HEIGHT") || why "no language menu" || return 1
  sleep 0.5
  [ -z "${2:-}" ] || import -window root "$E2E_OUT/$2.png" 2>/dev/null
  xdotool mousemove --window "$languages" $(tray_item "$1") sleep 0.3 click 1
  e2e_wait_exit "$PROGRAM_PID" 20 || why "the program did not end to restart" || return 1
  MAIN_ID=$(e2e_wait_window "$MAIN" 30) || why "the program did not start again" || return 1
  PROGRAM_PID=$(xdotool getwindowpid "$MAIN_ID" 2>/dev/null)
  sleep 1
}

# The tray's language menu lists every shipped language with the one in use checked; choosing Japanese puts
# its file in place and the program starts again on the same page and Profile, in Japanese; choosing English
# again brings back the very same window.
tray_language() {
  start_fresh || why "no main window" || return 1
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_1)     # performance page
  e2e_click "$MAIN_ID" $(centre main_window_profileTabs_2)  # Profile 3
  # The focus where the restarted window puts it, on the tab of the page it shows (a ring shows under Wine).
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_1)
  page_shot language-english-before
  choose_language 5 tray-language-menu || return 1
  cmp -s "$E2E_PROGRAM/language.xml" lang/ja.xml || why "language.xml is not the Japanese file" || return 1
  page_shot main-window-japanese
  local changed
  changed=$(compare -metric AE "$E2E_OUT/language-english-before.png" "$E2E_OUT/main-window-japanese.png" null: 2>&1)
  [ "${changed%% *}" -gt 500 ] 2>/dev/null || why "the texts did not change ($changed pixels)" || return 1
  choose_language 0 || return 1
  cmp -s "$E2E_PROGRAM/language.xml" lang/language.xml || why "language.xml is not the English file" || return 1
  page_shot language-english-after
  changed=$(compare -metric AE "$E2E_OUT/language-english-before.png" "$E2E_OUT/language-english-after.png" null: 2>&1)
  [ "${changed%% *}" = 0 ] || why "back in English, not the same page and Profile ($changed pixels differ)" || return 1
}

real_build_without_mouse() {
  e2e_fresh
  e2e_start TarnConfig.exe
  local pid=$E2E_LAST_PID box
  box=$(e2e_wait_window "$BOX" 30) || why "no message" || return 1
  e2e_shot "$box" real-build-no-mouse
  box_keys "$box" Return
  e2e_wait_exit "$pid" 15 || why "the program did not end" || return 1
}

# Each page's scenarios live in a file of their own, which adds its scenario names to PAGE_SCENARIOS.
PAGE_SCENARIOS=""
for page in buttons macros perflight actions window transfer keyboard; do
  source "tests/e2e/pages/$page.sh" || exit 1
done
# The program at 150 % and 200 %, on a display and a Wine prefix of their own.
source tests/e2e/scale.sh || exit 1
# The long runs, kept short here; bench/soak runs them long.
source tests/e2e/soak.sh || exit 1

for name in ${E2E_ONLY:-startup_centred apply_writes_factory apply_fault_then_recover driver_missing_then_installed \
    apply_killed_at_random reset_cancel keys_and_name second_instance launcher_starts_or_wakes unplug_and_plug tray_exit quit_on_request tray_start \
    tray_start_without_mouse waiting_copy_holds_the_mark tray_language absent_at_start missing_hook_library real_build_without_mouse $PAGE_SCENARIOS \
    $SCALE_SCENARIOS $SOAK_SCENARIOS}; do
  scenario "$name"
done
[ "$failures" -eq 0 ]
