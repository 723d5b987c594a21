# The program at display scales above 100 %: Wine's DPI set in a prefix of its own, on a screen with room for
# the main window at 200 %. The page scenarios' clicks, each at the point the layout at that scale gives
# (tarnctl layout --scale), must give the mouse and the saved Profile what the same clicks give at 100 %; every
# page, the function menu and both dialogs are photographed at each scale (scale-P-*.png). Uses the pages'
# helpers (buttons.sh, perflight.sh, macros.sh).

SCALE_SCREEN=2000x1400x24  # the main window at 200 % is 1644 x 1088
SCALE_REFERENCE=()  # the mouse's state and the saved Profile after the clicks at 100 %, made once a run

# Runs $2 (with the percent as its argument) with the program at $1 percent: a display of its own, the prefix at
# that DPI and the layout at that scale; then the scenarios' own display, prefix and layout again.
at_display_scale() {
  local percent=$1 display=$DISPLAY prefix=$WINEPREFIX status=0
  TARN_XVFB_SCREEN=$SCALE_SCREEN tarn_start_xvfb "$E2E_OUT/xvfb-scale.log" || why "no display for $percent %" || return 1
  E2E_PIDS+=("${TARN_BG_PIDS[-1]}")  # stopped with the program, also when the scenarios are cut short
  if ! e2e_dpi_prefix $((percent * 96 / 100)); then
    why "no Wine prefix at $percent %" || status=1
  elif ! e2e_load_layout "$percent"; then
    why "tarnctl gave no layout at $percent %" || status=1
  else
    "$2" "$percent" || status=1
  fi
  # The scenario's own shot of a failure would show the other display.
  [ "$status" = 0 ] || import -window root "$E2E_OUT/failed-scale-$percent.png" 2>/dev/null
  e2e_stop_all
  export DISPLAY=$display
  tarn_wine_env "$prefix"
  e2e_load_layout || { why "tarnctl gave no layout at 100 % after $percent %"; return 1; }
  return "$status"
}

# The clicks of the button, performance and lighting scenarios on one fresh program at $1 percent, one Apply at
# the end; every page photographed. Leaves what the mouse got in SCALE_STATE and the saved Profile in
# SCALE_PROFILE.
scale_clicks() {
  local name=scale-$1
  e2e_fresh
  store_macros || why "could not store the macros" || return 1
  start_program || why "no main window" || return 1
  eval "$(xdotool getwindowgeometry --shell "$MAIN_ID")"
  log "main window at $1 %: ${WIDTH}x$HEIGHT"
  [ "${WIDTH}x$HEIGHT" = "${LAYOUT_main_window_size[0]}x${LAYOUT_main_window_size[1]}" ] ||
    why "main window ${WIDTH}x$HEIGHT, expected ${LAYOUT_main_window_size[0]}x${LAYOUT_main_window_size[1]}" || return 1
  back_spot_lights "$name-button-page" || return 1
  choose_copy "$name-function-menu" 3 || return 1
  type_ctrl_c "$name-combination-dialog" || return 1
  combination_ok || return 1
  choose_macro_03 "$name-macro-picker" || return 1
  e2e_shot "$MAIN_ID" "$name-button-page-chosen"
  # Apply is off on the macro page: it is only looked at, before the pages whose choices end with the Apply.
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_3)
  macro_page_shot "$name-macro-page"
  performance_choices "$name-performance-page"
  lighting_choices "$name-lighting-page"
  apply_and_wait || why "Apply saved nothing" || return 1
  SCALE_STATE=$(mouse_state)
  SCALE_PROFILE=$(tarnctl profile show "$E2E_PROGRAM/Profile/Profile1.cfg")
}

# What the choices give, as the page scenarios check them one by one (read from SCALE_STATE and SCALE_PROFILE
# at once: each look through Wine takes a second or two). Prints the choices that did not arrive.
choices_missing() {
  python3 - "$SCALE_STATE" "$SCALE_PROFILE" <<'PY'
import json, sys
mouse, profile = json.loads(sys.argv[1]), json.loads(sys.argv[2])
b, table = profile["buttons"], mouse["buttons"]
arrived = {
    "Copy on control 3": (b[3]["kind"], b[3]["label"], table[4]) == (65, "Copy", 0x00060100),
    "Ctrl + C on control 4": (b[4]["kind"], b[4]["label"], b[4]["comboCode"], table[5]) == (5, "Ctrl + C", 0x00060100, 0x00060100),
    "Macro 03 on control 6": (b[6]["kind"], b[6]["label"], b[6]["macroChoice"], table[15] & 0xFFFF, (table[15] >> 16) & 0xFF)
    == (6, "Macro 03", 3, 9, 1),
    "levels 500 2000 3000": profile["dpiLevels"] == [500, 2000, 3000],
    "125 Hz": (profile["reportRate"], mouse["rate"]) == (8, 8),
    "precision and speed 18": (profile["pointerPrecision"], profile["pointerSpeed"]) == (1, 18),
    "swatch 10, mode 3, brightness 7, speed 2":
    (mouse["color"], profile["ledMode"], profile["ledBrightness"], profile["ledSpeed"]) == ("0c018e05fa000000", 3, 7, 2),
}
print(", ".join(name for name, ok in arrived.items() if not ok))
PY
}

# The names of the top-level fields that differ between two JSON objects.
json_differences() {
  python3 - "$1" "$2" <<'PY'
import json, sys
a, b = json.loads(sys.argv[1]), json.loads(sys.argv[2])
print(" ".join(k for k in sorted(set(a) | set(b)) if a.get(k) != b.get(k)))
PY
}

# The clicks at $1 percent give the mouse and the Profile the same as at 100 % (done first, once a run, and
# checked against what the page scenarios expect).
display_scale() {
  local missing
  if [ "${#SCALE_REFERENCE[@]}" = 0 ]; then
    at_display_scale 100 scale_clicks || { E2E_WHY="at 100 %: $E2E_WHY"; return 1; }
    missing=$(choices_missing) || why "the choices at 100 % could not be read" || return 1
    [ -z "$missing" ] || why "at 100 %, not in the mouse or the Profile: $missing" || return 1
    SCALE_REFERENCE=("$SCALE_STATE" "$SCALE_PROFILE")
  fi
  at_display_scale "$1" scale_clicks || return 1
  [ "$SCALE_STATE" = "${SCALE_REFERENCE[0]}" ] ||
    why "the mouse's $(json_differences "$SCALE_STATE" "${SCALE_REFERENCE[0]}") differ from those at 100 %" || return 1
  [ "$SCALE_PROFILE" = "${SCALE_REFERENCE[1]}" ] ||
    why "the Profile's $(json_differences "$SCALE_PROFILE" "${SCALE_REFERENCE[1]}") differ from those at 100 %" || return 1
}

display_scale_150() { display_scale 150; }
display_scale_200() { display_scale 200; }

# The keyboard scenario's keys at $1 percent in Russian (the longest texts); what they leave in KEYBOARD_SCALED.
keys_scaled_russian() {
  e2e_fresh
  cp lang/ru.xml "$E2E_PROGRAM/language.xml" || why "no Russian language file" || return 1
  start_program || why "no main window" || return 1
  KEY_SHOTS=keyboard-$1 by_keyboard || return 1
  sleep 1
  KEYBOARD_SCALED=$(mouse_state; macro_records)
  return 0  # no macro stored (made without events) is no failure
}

# By keys alone at 200 % in Russian: the function menu opens at its label and works by keys, every stop is
# reached in the same order, and the mouse and the stored macros end as the same keys leave them in English
# at 100 %. Each page's focus ring is photographed at that scale (keyboard-200-*.png).
keyboard_at_200() {
  if [ -z "$KEYBOARD_REFERENCE" ]; then
    start_fresh || why "no main window at 100 %" || return 1
    by_keyboard || { E2E_WHY="at 100 %: $E2E_WHY"; return 1; }
    sleep 1
    KEYBOARD_REFERENCE=$(mouse_state; macro_records)
    e2e_stop_all
  fi
  at_display_scale 200 keys_scaled_russian || return 1
  [ "$KEYBOARD_SCALED" = "$KEYBOARD_REFERENCE" ] ||
    why "at 200 % in Russian the keys left $KEYBOARD_SCALED, at 100 % in English $KEYBOARD_REFERENCE" || return 1
}
SCALE_SCENARIOS="display_scale_150 display_scale_200 keyboard_at_200"
