# The performance and lighting pages: clicks on their controls reach the saved Profile and the mouse.
# Page points are client points of the page; the pages sit at (0, PAGE_TOP) in the main window.

# Right of the pages' titles, on no control of either page (at 100 %: it goes through `scaled`).
PAGE_BARE=(780 20)

page_click() { e2e_click "$MAIN_ID" $(page_point "$1" "$2"); }
# A page control's centre.
page_press() { page_click $(centre "$1"); }
# Photographs the main window with the pointer parked on a bare spot of the page (no hover, no tooltip).
page_shot() {
  xdotool mousemove --window "$MAIN_ID" $(page_point $(scaled_point "${PAGE_BARE[@]}")) sleep 1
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
pixel_of() { convert "$E2E_OUT/$1.png" -format "%[pixel:p{$2,$(($3 + PAGE_TOP))}]" info:; }
SELECTED_MARK='srgb(80,190,230)'  # the accent of a selected swatch's frame and a chosen radio's dot

state_field() { mouse_state | python3 -c 'import json,sys; print(json.load(sys.stdin)[sys.argv[1]])' "$1"; }

# The middle of the stretch of the speed bar that means speed $1: "x y".
speed_point() {
  local left=$LAYOUT_performance_page_speedClickLeft right=$LAYOUT_performance_page_speedClickRight
  local steps=$((LAYOUT_performance_page_speedMaximum - LAYOUT_performance_page_speedMinimum))
  local -n bar=LAYOUT_performance_page_speedSlider
  echo "$((left + (2 * ($1 - LAYOUT_performance_page_speedMinimum) + 1) * (right - left) / (2 * steps))) $(((bar[1] + bar[3]) / 2))"
}

# The performance page's levels, report rate, precision and pointer speed chosen; $1 names the page's shots
# before ($1) and after ($1-selected).
performance_choices() {
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_1)  # performance tab
  page_shot "$1"
  page_press performance_page_sensitivityBoxes_2  # 1000 off
  page_press performance_page_sensitivityBoxes_7  # 3000 on
  page_press performance_page_sensitivityBoxes_0  # 250 refused: three levels are chosen
  page_press performance_page_rates_0  # 125Hz
  page_press performance_page_precisionBox
  page_click $(speed_point 18) # pointer speed bar
  page_shot "$1-selected"
}

performance_levels_and_rate() {
  start_fresh || why "no main window" || return 1
  local factory
  factory=$(state_field sensitivity)
  performance_choices performance-page
  apply_and_wait || why "Apply saved nothing" || return 1
  [ "$(profile_field dpiLevels)" = "[500,2000,3000]" ] || why "saved levels $(profile_field dpiLevels)" || return 1
  [ "$(profile_field reportRate)" = 8 ] || why "saved rate $(profile_field reportRate)" || return 1
  [ "$(profile_field pointerPrecision)" = 1 ] || why "saved precision $(profile_field pointerPrecision)" || return 1
  [ "$(profile_field pointerSpeed)" = 18 ] || why "saved pointer speed $(profile_field pointerSpeed)" || return 1
  [ "$(state_field rate)" = 8 ] || why "mouse rate $(state_field rate)" || return 1
  [ "$(state_field sensitivity)" != "$factory" ] || why "the mouse kept the factory sensitivity table" || return 1
  [ "$(mouse_state)" = "$(profile_mouse)" ] || why "mouse $(mouse_state), the Profile gives $(profile_mouse)" || return 1
}

# The lighting page's swatch 10, mode 3, two steps brighter and one slower; shots as performance_choices.
lighting_choices() {
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_2)  # lighting tab
  page_shot "$1"
  page_press lighting_page_swatch_10
  page_press lighting_page_modes_3  # mode 3 (kModeValues)
  page_press lighting_page_brightnessUp  # twice
  page_press lighting_page_brightnessUp
  page_press lighting_page_speedDown
  page_shot "$1-selected"
}

lighting_swatch_mode_and_steps() {
  start_fresh || why "no main window" || return 1
  lighting_choices lighting-page
  apply_and_wait || why "Apply saved nothing" || return 1
  [ "$(state_field color)" = 0c018e05fa000000 ] || why "colour report $(state_field color)" || return 1
  [ "$(profile_field ledMode)" = 3 ] || why "saved mode $(profile_field ledMode)" || return 1
  [ "$(profile_field ledBrightness)" = 7 ] || why "saved brightness $(profile_field ledBrightness)" || return 1
  [ "$(profile_field ledSpeed)" = 2 ] || why "saved speed $(profile_field ledSpeed)" || return 1
  [ "$(mouse_state)" = "$(profile_mouse)" ] || why "mouse $(mouse_state), the Profile gives $(profile_mouse)" || return 1
  # Reset puts the factory settings under the page, which shows them at once: the custom colour again.
  local box
  e2e_click "$MAIN_ID" $(centre main_window_reset)
  box=$(e2e_wait_window "$BOX" 10) || why "Reset asked nothing" || return 1
  box_keys "$box" Return
  e2e_wait_gone "$BOX" 5 || why "the Reset question stayed" || return 1
  sleep 1
  e2e_wait_gone KelvoTarnProcessDlg 10 || why "the writing after Reset did not end" || return 1
  page_shot lighting-page-reset
  local swatch=($(centre lighting_page_swatch_10))
  # The frame of a selected swatch runs along its left edge.
  [ "$(pixel_of lighting-page-reset $((LAYOUT_lighting_page_swatch_10[0] + 1)) "${swatch[1]}")" != "$SELECTED_MARK" ] ||
    why "swatch 10 still marked after Reset" || return 1
  [ "$(pixel_of lighting-page-reset $(centre lighting_page_customChoice))" = "$SELECTED_MARK" ] ||
    why "the custom choice not shown after Reset" || return 1
  [ "$(pixel_of lighting-page-reset $(centre lighting_page_modes_3))" != "$SELECTED_MARK" ] ||
    why "mode 3 still marked after Reset" || return 1
}

lighting_custom_colour() {
  start_fresh || why "no main window" || return 1
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_2)  # lighting tab
  sleep 1
  local -n spectrum=LAYOUT_lighting_page_spectrum
  page_click $((spectrum[0] + (spectrum[2] - spectrum[0] + 1) / 2)) $(((spectrum[1] + spectrum[3]) / 2))  # a hue half way along
  page_shot lighting-page-spectrum
  # The green number typed anew (emptied on the way, which is not refused).
  xdotool mousemove --window "$MAIN_ID" $(page_point $(centre lighting_page_colourEdits_1)) sleep 0.2 click 1
  xdotool key --delay 50 End BackSpace BackSpace BackSpace
  xdotool type --delay 50 "77"
  # The speed box refuses 0 and says so.
  xdotool mousemove --window "$MAIN_ID" $(page_point $(centre lighting_page_speedEdit)) sleep 0.2 click 1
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
