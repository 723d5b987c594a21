# The performance and lighting pages: clicks on their controls reach the saved Profile and the mouse.
# Page points are client points of the page; the pages sit at (0, 96) in the main window.

page_click() { e2e_click "$MAIN_ID" "$1" $(($2 + 96)); }
# Photographs the main window with the pointer parked on a bare spot of the page (no hover, no tooltip).
page_shot() {
  xdotool mousemove --window "$MAIN_ID" 780 $((20 + 96)) sleep 1
  e2e_shot "$MAIN_ID" "$1"
}

# A field of the saved Profile1.cfg, as tarnctl shows it (JSON, lists without spaces).
profile_field() {
  tarnctl profile show "$E2E_PROGRAM/Profile/Profile1.cfg" |
    python3 -c 'import json,sys; print(json.dumps(json.load(sys.stdin)[sys.argv[1]], separators=(",", ":")))' "$1"
}
# The mouse state that the saved Profile1.cfg gives, as tarnctl computes it.
profile_mouse() {
  tarnctl traffic "$E2E_PROGRAM/Profile/Profile1.cfg" |
    python3 -c 'import json,sys; print(json.dumps(json.load(sys.stdin)["mouse"], sort_keys=True))'
}
# The colour of a client pixel of a screenshot, as "srgb(r,g,b)".
pixel_of() { convert "$E2E_OUT/$1.png" -format "%[pixel:p{$2,$(($3 + 96))}]" info:; }
SELECTED_MARK='srgb(80,190,230)'  # the accent of a selected swatch's frame and a chosen radio's dot

state_field() { mouse_state | python3 -c 'import json,sys; print(json.load(sys.stdin)[sys.argv[1]])' "$1"; }

performance_levels_and_rate() {
  start_fresh || why "no main window" || return 1
  local factory
  factory=$(state_field sensitivity)
  e2e_click "$MAIN_ID" 111 71  # performance tab
  page_shot performance-page
  page_click 300 131  # 1000 off
  page_click 675 131  # 3000 on
  page_click 156 131  # 250 refused: three levels are chosen
  page_click 464 262  # 125Hz
  page_click 142 278  # pointer precision
  page_click 340 257  # pointer speed bar: 1 + (340 - 140) * 19 / 220 = 18
  page_shot performance-page-selected
  apply_and_wait || why "Apply saved nothing" || return 1
  [ "$(profile_field dpiLevels)" = "[500,2000,3000]" ] || why "saved levels $(profile_field dpiLevels)" || return 1
  [ "$(profile_field reportRate)" = 8 ] || why "saved rate $(profile_field reportRate)" || return 1
  [ "$(profile_field pointerPrecision)" = 1 ] || why "saved precision $(profile_field pointerPrecision)" || return 1
  [ "$(profile_field pointerSpeed)" = 18 ] || why "saved pointer speed $(profile_field pointerSpeed)" || return 1
  [ "$(state_field rate)" = 8 ] || why "mouse rate $(state_field rate)" || return 1
  [ "$(state_field sensitivity)" != "$factory" ] || why "the mouse kept the factory sensitivity table" || return 1
  [ "$(mouse_state)" = "$(profile_mouse)" ] || why "mouse $(mouse_state), the Profile gives $(profile_mouse)" || return 1
}

lighting_swatch_mode_and_steps() {
  start_fresh || why "no main window" || return 1
  e2e_click "$MAIN_ID" 161 71  # lighting tab
  page_shot lighting-page
  page_click 188 110  # swatch 10
  page_click 451 292  # mode 3
  page_click 351 259  # brightness up, twice
  page_click 351 259
  page_click 664 270  # speed down
  page_shot lighting-page-selected
  apply_and_wait || why "Apply saved nothing" || return 1
  [ "$(state_field color)" = 0c018e05fa000000 ] || why "colour report $(state_field color)" || return 1
  [ "$(profile_field ledMode)" = 3 ] || why "saved mode $(profile_field ledMode)" || return 1
  [ "$(profile_field ledBrightness)" = 7 ] || why "saved brightness $(profile_field ledBrightness)" || return 1
  [ "$(profile_field ledSpeed)" = 2 ] || why "saved speed $(profile_field ledSpeed)" || return 1
  [ "$(mouse_state)" = "$(profile_mouse)" ] || why "mouse $(mouse_state), the Profile gives $(profile_mouse)" || return 1
  # Reset puts the factory settings under the page, which shows them at once: the custom colour again.
  local box
  e2e_click "$MAIN_ID" 683 524
  box=$(e2e_wait_window "$BOX" 10) || why "Reset asked nothing" || return 1
  box_keys "$box" Return
  e2e_wait_gone "$BOX" 5 || why "the Reset question stayed" || return 1
  sleep 1
  e2e_wait_gone KelvoTarnProcessDlg 10 || why "the writing after Reset did not end" || return 1
  page_shot lighting-page-reset
  [ "$(pixel_of lighting-page-reset 173 110)" != "$SELECTED_MARK" ] || why "swatch 10 still marked after Reset" || return 1
  [ "$(pixel_of lighting-page-reset 433 41)" = "$SELECTED_MARK" ] || why "the custom choice not shown after Reset" || return 1
  [ "$(pixel_of lighting-page-reset 451 292)" != "$SELECTED_MARK" ] || why "mode 3 still marked after Reset" || return 1
}

lighting_custom_colour() {
  start_fresh || why "no main window" || return 1
  e2e_click "$MAIN_ID" 161 71  # lighting tab
  sleep 1
  page_click 600 170  # the spectrum
  page_shot lighting-page-spectrum
  # The green number typed anew (emptied on the way, which is not refused).
  xdotool mousemove --window "$MAIN_ID" 682 $((108 + 96)) sleep 0.2 click 1
  xdotool key --delay 50 End BackSpace BackSpace BackSpace
  xdotool type --delay 50 "77"
  # The speed box refuses 0 and says so.
  xdotool mousemove --window "$MAIN_ID" 647 $((264 + 96)) sleep 0.2 click 1
  xdotool key --delay 50 End BackSpace
  xdotool type --delay 50 "0"
  local notice
  notice=$(e2e_wait_window "$BOX" 10) || why "a refused speed was not reported" || return 1
  e2e_shot "$notice" lighting-refused-number
  box_keys "$notice" Return
  e2e_wait_gone "$BOX" 5 || why "the notice did not close" || return 1
  page_shot lighting-page-custom
  apply_and_wait || why "Apply saved nothing" || return 1
  [ "$(profile_field ledUseCustom)" = 1 ] || why "saved ledUseCustom $(profile_field ledUseCustom)" || return 1
  [ "$(profile_field ledSpeed)" = 3 ] || why "a refused speed changed the speed to $(profile_field ledSpeed)" || return 1
  local colour green
  colour=$(state_field color)
  green=${colour:4:2}
  [ "$green" = 4d ] || why "colour report $colour, green should be 77 (4d)" || return 1
  [ "$(mouse_state)" = "$(profile_mouse)" ] || why "mouse $(mouse_state), the Profile gives $(profile_mouse)" || return 1
}

PAGE_SCENARIOS+=" performance_levels_and_rate lighting_swatch_mode_and_steps lighting_custom_colour"
