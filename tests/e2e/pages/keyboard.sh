# The program by keyboard alone: no pointer event from the moment the window shows, only keys (xdotool key).
# The same changes made once by keys and once by the pointer leave the mouse, the saved Profile and the
# stored macros alike. Each page's focus ring is photographed on the way (keyboard-*.png).

# Shots of a run by keys are named $KEY_SHOTS-*.png.
KEY_SHOTS=keyboard
# What the keys leave in the mouse and the macros in English at 100 %, once a run has made it.
KEYBOARD_REFERENCE=

# Keys for the main window: its X window gets the keyboard (no window manager to give it, and no click).
keys() { xdotool key --delay 120 "$@"; sleep 0.4; }

# Waits until the Profile file $1 (1 to 5) was written after the time in $2 (stat's "%Y.%s").
wait_saved() {
  local _
  for _ in $(seq 50); do
    sleep 0.2
    [ "$(stat -c %Y.%s "$E2E_PROGRAM/Profile/Profile$1.cfg" 2>/dev/null)" != "$2" ] && return 0
  done
  return 1
}

# What the run leaves behind: the mouse, the saved Profile 2 and the stored macros (a macro is stored with
# its first event: one made and renamed without events lives in the page's list only, and its name is seen
# in keyboard-macro-page.png).
outcome() {
  mouse_state
  tarnctl profile show "$E2E_PROGRAM/Profile/Profile2.cfg" | python3 -c 'import json,sys; print(json.dumps(json.load(sys.stdin), sort_keys=True))'
  macro_records
}

# Profile 2; the back button's function Copy from its menu; sensitivity 1000 off and 3000 on; 125 Hz; the
# fifth preset colour; a macro made and renamed "Keys"; Apply. The window opens with the focus on the
# Buttons tab.
by_keyboard() {
  xdotool windowfocus --sync "$MAIN_ID" && sleep 0.5
  # Past the tabs and the seven labels to the Profile tabs: the second one.
  keys Tab Tab Tab Tab Tab Tab Tab Tab Right space
  e2e_shot "$MAIN_ID" "$KEY_SHOTS-profile-tabs"
  keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
  # The back button's label (the fourth), its menu: the office group (third row), its second row.
  keys Tab Tab Tab Tab Return
  flyout_level 1 >/dev/null || why "no menu from Enter on a label" || return 1
  keys Down Down Right
  flyout_level 2 >/dev/null || why "no sub-menu from the Right arrow" || return 1
  keys Down
  shot_around_main "$KEY_SHOTS-function-menu"
  keys Return
  menu_gone || why "the menu stayed open after Enter" || return 1
  e2e_shot "$MAIN_ID" "$KEY_SHOTS-button-page"
  # The performance page: levels 1000 off and 3000 on, then the report rate 125 Hz.
  keys shift+Tab shift+Tab shift+Tab shift+Tab Right space
  keys Tab Right Right space Right Right Right Right Right space
  e2e_shot "$MAIN_ID" "$KEY_SHOTS-performance-levels"
  keys Tab Tab Tab Left Left space
  e2e_shot "$MAIN_ID" "$KEY_SHOTS-performance-page"
  # The lighting page: the fifth swatch.
  keys shift+Tab shift+Tab shift+Tab shift+Tab Right space
  keys Tab Tab Right Right Right Right space
  e2e_shot "$MAIN_ID" "$KEY_SHOTS-lighting-page"
  # The macro page: a new macro named "Kb", then renamed "Keys" with F2.
  keys shift+Tab shift+Tab Right space
  keys Tab Tab space
  sleep 0.5
  keys K b Return
  # The name is kept and the list has the keyboard again: F2 renames its row.
  keys F2
  sleep 0.5
  keys K e y s Return
  e2e_shot "$MAIN_ID" "$KEY_SHOTS-macro-page"
  # Back to the lighting page, and round the end of the window to Apply.
  keys shift+Tab Left space
  local before
  before=$(stat -c %Y.%s "$E2E_PROGRAM/Profile/Profile2.cfg" 2>/dev/null)
  keys shift+Tab shift+Tab shift+Tab
  e2e_shot "$MAIN_ID" "$KEY_SHOTS-apply"
  keys space
  wait_saved 2 "$before" || why "Apply by keyboard saved nothing" || return 1
}

# The same changes by the pointer.
by_pointer() {
  e2e_click "$MAIN_ID" $(centre main_window_profileTabs_1)
  choose_copy pointer-function-menu || return 1
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_1)
  page_press performance_page_sensitivityBoxes_2
  page_press performance_page_sensitivityBoxes_7
  page_press performance_page_rates_0
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_2)
  page_press lighting_page_swatch_4
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_3)
  macro_page_press newMacro
  sleep 0.5
  xdotool type --delay 120 Kb && xdotool key Return && sleep 0.5
  macro_page_click $(macro_row_point macroList 0)
  xdotool click --repeat 2 --delay 80 1 && sleep 0.5
  xdotool type --delay 120 Keys && xdotool key Return && sleep 0.5
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_2)
  local before
  before=$(stat -c %Y.%s "$E2E_PROGRAM/Profile/Profile2.cfg" 2>/dev/null)
  e2e_click "$MAIN_ID" $(centre main_window_apply)
  wait_saved 2 "$before" || why "Apply by pointer saved nothing" || return 1
}

keyboard_only() {
  start_fresh || why "no main window" || return 1
  local factory keyed pointed
  factory=$(mouse_state)
  by_keyboard || return 1
  sleep 1
  keyed=$(outcome)
  KEYBOARD_REFERENCE=$(mouse_state; macro_records)
  [ "$(mouse_state)" != "$factory" ] || why "the keys changed nothing in the mouse" || return 1
  e2e_stop_all
  start_fresh || why "no main window for the pointer's run" || return 1
  by_pointer || return 1
  sleep 1
  pointed=$(outcome)
  [ "$keyed" = "$pointed" ] || why "keys gave $keyed; the pointer $pointed" || return 1
}

PAGE_SCENARIOS+=" keyboard_only"
