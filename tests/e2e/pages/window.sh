# The main window itself: the profile bar while the macro page shows, minimising and restoring, and the
# tray menu's open item.

# The first item of the tray menu (the program's window), in the menu's own window.
TRAY_OPEN=($(tray_item 0))
# A point of the background of the window's title strip, on no control.
TITLE_BARE=(300 20)
# Inside the outline of the second profile tab: the middle of its bounding rectangle.
PROFILE_TAB_2=($(centre main_window_profileTabs_1))

# A layout rectangle of the main window photographed in $1 (an artefact), as pixels: one checksum.
region_sum() {
  local -n rect=LAYOUT_main_window_$2
  convert "$E2E_OUT/$1.png" -crop "$((rect[2] - rect[0]))x$((rect[3] - rect[1]))+${rect[0]}+${rect[1]}" +repage rgb:- |
    md5sum | cut -c1-32
}
profile_files() { md5sum "$E2E_PROGRAM"/Profile/Profile*.cfg 2>/dev/null; }

# The macro page disables the profile bar (its controls look disabled and clicks on them do nothing); every
# other page enables it again.
macro_page_profile_bar() {
  start_fresh || why "no main window" || return 1
  xdotool mousemove --window "$MAIN_ID" "${TITLE_BARE[@]}" sleep 0.5
  e2e_shot "$MAIN_ID" profile-bar-enabled
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_3)
  xdotool mousemove --window "$MAIN_ID" "${TITLE_BARE[@]}" sleep 0.8
  e2e_shot "$MAIN_ID" profile-bar-on-macro-page
  # Apply and Reset show their disabled captions (the other controls' disabled look is their normal one).
  local name
  for name in apply reset; do
    [ "$(region_sum profile-bar-on-macro-page $name)" != "$(region_sum profile-bar-enabled $name)" ] ||
      why "$name looks enabled on the macro page" || return 1
  done
  local files table
  files=$(profile_files)
  table=$(config_info)
  # A working tab would make Profile 2 current: the Apply at the end would then not save Profile1.cfg.
  e2e_click "$MAIN_ID" "${PROFILE_TAB_2[@]}"
  e2e_click "$MAIN_ID" $(centre main_window_apply)
  e2e_click "$MAIN_ID" $(centre main_window_reset)
  sleep 2
  ! xdotool search --onlyvisible --name "^$BOX\$" >/dev/null || why "Reset asked on the macro page" || return 1
  [ "$(profile_files)" = "$files" ] || why "Apply saved on the macro page" || return 1
  [ "$(config_info)" = "$table" ] || why "Apply changed ConfigInfo on the macro page" || return 1

  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_1)  # the performance page
  xdotool mousemove --window "$MAIN_ID" "${TITLE_BARE[@]}" sleep 0.8
  e2e_shot "$MAIN_ID" profile-bar-back
  for name in apply reset; do
    [ "$(region_sum profile-bar-back $name)" = "$(region_sum profile-bar-enabled $name)" ] ||
      why "$name does not look enabled again on the performance page" || return 1
  done
  apply_and_wait || why "Apply saved nothing after leaving the macro page" || return 1
}

main_position() {  # "x y" of the main window on the screen
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y"
}
# Waits until the main window is shown at "x y" ($1); its X id in MAIN_ID.
wait_main_at() {
  local i
  for i in $(seq 50); do
    MAIN_ID=$(xdotool search --onlyvisible --name "^$MAIN\$" 2>/dev/null | head -n 1)
    [ -n "$MAIN_ID" ] && [ "$(main_position "$MAIN_ID")" = "$1" ] && return 0
    sleep 0.2
  done
  return 1
}

iconic_hint() { xprop -id "$1" WM_HINTS 2>/dev/null | grep -q 'Initial state is Iconic'; }

# Dragged by its background, then minimised: a double click on the tray icon brings the window back
# where it was at start-up.
minimise_and_restore() {
  start_fresh || why "no main window" || return 1
  local start moved tray
  start=$(main_position "$MAIN_ID")
  xdotool mousemove --window "$MAIN_ID" "${TITLE_BARE[@]}" sleep 0.3 mousedown 1 sleep 0.3 \
    mousemove_relative --sync 40 30 sleep 0.3 mousemove_relative --sync 40 30 sleep 0.3 mouseup 1
  sleep 1
  moved=$(main_position "$MAIN_ID")
  [ "$moved" != "$start" ] || why "dragging the background did not move the window" || return 1
  e2e_click "$MAIN_ID" $(centre main_window_minimise)
  # Wine asks the window manager to iconify the window through its hints; without a window manager (Xvfb)
  # the X window stays mapped, so the hints are what shows the minimise.
  local i iconic=0
  for i in $(seq 25); do
    sleep 0.2
    iconic_hint "$MAIN_ID" && { iconic=1; break; }
  done
  [ "$iconic" = 1 ] || why "the minimise button did not minimise the window" || return 1
  import -window root "$E2E_OUT/minimised.png" 2>/dev/null
  tray=$(xdotool search --onlyvisible --name '^Wine System Tray$' | head -n 1)
  [ -n "$tray" ] || why "no tray icon" || return 1
  xdotool mousemove --window "$tray" "${TRAY_ICON[@]}" sleep 0.3 click --repeat 2 --delay 120 1
  wait_main_at "$start" || why "restored at $(main_position "$MAIN_ID" 2>/dev/null), expected $start (moved to $moved)" ||
    return 1
  ! iconic_hint "$MAIN_ID" || why "the restored window is still minimised" || return 1
  e2e_shot "$MAIN_ID" restored
}

# Hidden by its close button, the window comes back through the tray menu's first item, where it was.
tray_menu_open_item() {
  start_fresh || why "no main window" || return 1
  local start menu
  start=$(main_position "$MAIN_ID")
  e2e_click "$MAIN_ID" $(centre main_window_close)
  e2e_wait_gone "$MAIN" 10 || why "the close button did not hide the window" || return 1
  menu=$(tray_menu) || why "no tray menu" || return 1
  e2e_shot "$menu" tray-menu-open
  xdotool mousemove --window "$menu" "${TRAY_OPEN[@]}" sleep 0.3 click 1
  wait_main_at "$start" || why "the open item did not show the window at $start" || return 1
  kill -0 "$PROGRAM_PID" 2>/dev/null || why "the program ended" || return 1
}

# Waiting in the tray the program holds no page: closing the window lets its pages' windows go; the tray's
# open item makes the page it showed again, showing the changes made before (the model outlives the page),
# pixel for pixel as before; a second round holds as many windows as the first (nothing left behind); the
# program reports the reopen's time.
close_and_reopen() {  # $1 names the shot after the reopen; prints the windows in the tray and after
  local hidden menu
  e2e_click "$MAIN_ID" $(centre main_window_close)
  e2e_wait_gone "$MAIN" 10 || why "the close button did not hide the window" || return 1
  sleep 2
  hidden=$(stats_field "$(e2e_vmouse stats)" windows)
  menu=$(tray_menu) || why "no tray menu" || return 1
  xdotool mousemove --window "$menu" "${TRAY_OPEN[@]}" sleep 0.3 click 1
  e2e_wait_window "$MAIN" 10 >/dev/null || why "the open item did not show the window" || return 1
  xdotool mousemove --window "$MAIN_ID" "${TITLE_BARE[@]}" sleep 0.5
  e2e_shot "$MAIN_ID" "$1"
  echo "$hidden $(stats_field "$(e2e_vmouse stats)" windows)"
}
tray_lets_pages_go() {
  start_fresh || why "no main window" || return 1
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_1)
  page_press performance_page_rates_0
  page_press performance_page_precisionBox
  # The focus where a reopened window puts it, on the tab of the page it shows (a ring shows under Wine).
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_1)
  xdotool mousemove --window "$MAIN_ID" "${TITLE_BARE[@]}" sleep 0.5
  e2e_shot "$MAIN_ID" tray-before
  local first second answer
  first=($(close_and_reopen tray-after)) || return 1
  # The performance page and its controls: more than ten windows.
  [ "${first[0]}" -le $((first[1] - 10)) ] || why "in the tray ${first[0]} windows, ${first[1]} shown" || return 1
  [ "$(compare -metric AE "$E2E_OUT/tray-before.png" "$E2E_OUT/tray-after.png" null: 2>&1)" = 0 ] ||
    why "reopened, the window looks different" || return 1
  second=($(close_and_reopen tray-again)) || return 1
  [ "${second[*]}" = "${first[*]}" ] || why "windows in the tray and shown: ${first[*]}, then ${second[*]}" || return 1
  answer=$(e2e_vmouse reopen) || why "no reopen time" || return 1
  [[ $answer == *'"reopen_ms": '* ]] || why "reopen answered $answer" || return 1
  log "reopen: $answer"
}

# The window moved to a 150 % monitor and back, as Windows tells it (WM_DPICHANGED with the new DPI and a
# suggested rectangle; vmouse dpi sends it): it takes the suggested place at 1233 x 816 with everything made
# again at that scale, and back at 96 DPI it is the window it was, pixel for pixel; a second round trip
# leaves the GDI and USER objects where the first left them, within the few made on demand.
scale_change_in_place() {
  start_fresh || why "no main window" || return 1
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_1)
  xdotool mousemove --window "$MAIN_ID" "${TITLE_BARE[@]}" sleep 0.5
  e2e_shot "$MAIN_ID" scale-before
  local before answer back first second
  before=$(xdotool getwindowgeometry "$MAIN_ID" | tr -d '\n')
  answer=$(e2e_vmouse dpi 144) || why "vmouse dpi 144 failed" || return 1
  [[ $answer == *'"width": 1233, "height": 816'* ]] || why "at 144 DPI the window is $answer" || return 1
  sleep 1
  # (The screen is 1280 pixels wide: the shot shows what of the grown window is on it.)
  e2e_shot "$MAIN_ID" scale-144
  e2e_vmouse dpi 96 >/dev/null || why "vmouse dpi 96 failed" || return 1
  sleep 1
  xdotool mousemove --window "$MAIN_ID" "${TITLE_BARE[@]}" sleep 0.5
  back=$(xdotool getwindowgeometry "$MAIN_ID" | tr -d '\n')
  [ "$back" = "$before" ] || why "the window went from $before to $back" || return 1
  e2e_shot "$MAIN_ID" scale-after
  [ "$(compare -metric AE "$E2E_OUT/scale-before.png" "$E2E_OUT/scale-after.png" null: 2>&1)" = 0 ] ||
    why "back at 96 DPI the window looks different" || return 1
  first=$(e2e_vmouse stats)
  e2e_vmouse dpi 144 >/dev/null && e2e_vmouse dpi 96 >/dev/null || why "the second round trip failed" || return 1
  second=$(e2e_vmouse stats)
  # What the old scale had is let go: a leak would grow by the dozens each round trip (fonts, regions,
  # pictures, windows); a couple of objects made on demand between the two counts is no leak.
  local field
  for field in gdiObjects userObjects; do
    [ $(($(stats_field "$second" $field) - $(stats_field "$first" $field))) -le 3 ] ||
      why "$field $(stats_field "$first" $field) -> $(stats_field "$second" $field) after a round trip" || return 1
  done
}

# A 200 % display too small for the window at 200 % (1644 x 1088 on this 1280 x 1024 screen): the window
# opens at the largest scale that fits, 150 % (1233 x 816), all of it on the screen.
scale_fits_small_screen() {
  e2e_fresh
  "$TARN_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
  local started=0 geometry=""
  start_program && started=1 && geometry=$(xdotool getwindowgeometry "$MAIN_ID" | tr -d '\n')
  [ "$started" = 1 ] && e2e_shot "$MAIN_ID" scale-fits-small-screen
  e2e_stop_all
  # The other scenarios run at 96 DPI.
  "$TARN_WINE" reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
  [ "$started" = 1 ] || why "no main window" || return 1
  [[ $geometry == *"Geometry: 1233x816"* ]] || why "at 192 DPI on 1280 x 1024: $geometry" || return 1
  local x y
  read -r x y < <(sed -E 's/.*Position: ([0-9-]+),([0-9-]+).*/\1 \2/' <<<"$geometry")
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + 1233)) -le 1280 ] && [ $((y + 816)) -le 1024 ] ||
    why "the window is not all on the screen: $geometry" || return 1
}

PAGE_SCENARIOS+=" macro_page_profile_bar minimise_and_restore tray_menu_open_item scale_change_in_place"
PAGE_SCENARIOS+=" scale_fits_small_screen tray_lets_pages_go"
