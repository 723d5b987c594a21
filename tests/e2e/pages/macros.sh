# The macro page: creating a macro, naming it in place, recording keys typed on the X keyboard through the
# key-hook library, editing its events and loop count, and what reaches the registry.

# The page's top in the main window is MACRO_PAGE_TOP (lib.sh). The lists' rows are the page's own drawing,
# not layout rectangles: only their height is in the layout (LAYOUT_macro_page_listRowHeight).
# Right of the panels, on no control of the page (at 100 %: it goes through `scaled`).
MACRO_PAGE_BARE=(805 200)

macro_page_click() { e2e_click "$MAIN_ID" "$1" $(($2 + MACRO_PAGE_TOP)); }
# A page control's centre.
macro_page_press() { macro_page_click $(centre "macro_page_$1"); }
# A point on row $2 of list $1 (macroList, eventList), in the middle of the list's width.
macro_row_point() {
  local -n list=LAYOUT_macro_page_$1
  local row=$LAYOUT_macro_page_listRowHeight
  echo "$(((list[0] + list[2]) / 2)) $((list[1] + $2 * row + row / 2))"
}
# The event list under its last row the scenario ever fills: a click there selects no event.
macro_events_bare() {
  local -n list=LAYOUT_macro_page_eventList
  macro_page_click $(((list[0] + list[2]) / 2)) $((list[3] - LAYOUT_macro_page_listRowHeight))
}
# A screenshot with the mouse resting on a bare spot of the page, so no hover or tooltip hides a control.
macro_page_shot() {
  local bare=($(scaled_point "${MACRO_PAGE_BARE[@]}"))
  xdotool mousemove --window "$MAIN_ID" "${bare[0]}" $((bare[1] + MACRO_PAGE_TOP)) sleep 0.6
  e2e_shot "$MAIN_ID" "$1"
}

# One line per stored macro: "name|loopCount|event words in hex", from the registry.
macro_records() {
  "$TARN_WINE" reg query 'HKLM\Software\KELVO\TarnMouse\Macro' /s 2>/dev/null | tr -d '\r' | python3 -c '
import struct, sys
for line in sys.stdin:
    parts = line.split()
    if "REG_BINARY" not in parts or parts.index("REG_BINARY") + 1 >= len(parts):
        continue
    data = bytes.fromhex("".join(parts[parts.index("REG_BINARY") + 1:]))
    if len(data) < 64:
        continue
    loop = struct.unpack_from("<I", data, 16)[0]
    name = data[20:60].decode("utf-16-le").split("\0")[0]
    count = struct.unpack_from("<I", data, 60)[0]
    words = struct.unpack_from("<%dI" % count, data, 64)
    print("%s|%d|%s" % (name, loop, " ".join("%08x" % w for w in words)))
'
}

# The kinds of the stored events with their keys, delays as "delay": "c0:41 delay e0:41".
macro_shape() {
  echo "$1" | cut -d'|' -f3 | tr ' ' '\n' | awk 'NF {
    if (substr($1, 1, 2) == "a0") printf "%sdelay", sep; else printf "%s%s:%s", sep, substr($1, 1, 2), substr($1, 7, 2);
    sep = " " } END { print "" }'
}

# Waits up to 5 s for the stored macro's shape to become $1 (a busy machine may be slow to save); prints the
# last shape seen.
wait_shape() {
  local want=$1 shape i
  for i in $(seq 25); do
    shape=$(macro_shape "$(macro_records)")
    [ "$shape" = "$want" ] && break
    sleep 0.2
  done
  echo "$shape"
}

macro_record_and_edit() {
  start_fresh || why "no main window" || return 1
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_3)  # the macro page's tab
  sleep 1
  macro_page_shot macro-page
  [ -z "$(macro_records)" ] || why "macros stored at start" || return 1

  macro_page_press newMacro  # its name editor opens with the default name selected
  sleep 0.5
  xdotool type --delay 60 "Keys"
  sleep 0.3
  macro_page_shot macro-page-renaming
  macro_events_bare  # the editor loses the focus and commits
  sleep 0.5
  [ -z "$(macro_records)" ] || why "a macro without events was stored" || return 1

  macro_page_press record
  sleep 0.5
  xdotool key --delay 250 a b
  sleep 0.5
  macro_page_shot macro-page-recording
  macro_page_press record  # Stop
  sleep 0.5
  local records shape
  records=$(macro_records)
  [ "$(echo "$records" | wc -l)" = 1 ] || why "stored macros: '$records'" || return 1
  shape=$(macro_shape "$records")
  [ "${records%%|*}" = Keys ] || why "stored name '${records%%|*}', expected Keys" || return 1
  [ "$shape" = "c0:41 delay e0:41 delay c0:42 delay e0:42" ] ||
    why "recorded '$shape' (keys did not reach the hook?)" || return 1
  macro_page_shot macro-page-recorded

  # Keys typed after the stop are not recorded.
  xdotool key --delay 100 c
  sleep 0.5
  [ "$(macro_records)" = "$records" ] || why "a key was recorded after the stop" || return 1

  macro_page_click $(macro_row_point eventList 0)  # the first event (A pressed) ...
  macro_page_press deleteEvent  # ... deleted
  shape=$(wait_shape "e0:41 delay c0:42 delay e0:42")
  [ "$shape" = "e0:41 delay c0:42 delay e0:42" ] || why "after deleting the first event: '$shape'" || return 1

  # Inserting a key above the first row (the delay that the deleted press left, not stored while it leads):
  # the key is captured through the hook into the value edit.
  macro_page_click $(macro_row_point eventList 0)
  macro_page_press insertEvent
  macro_page_press keyChoice
  sleep 0.3
  xdotool key x
  sleep 0.5
  macro_page_shot macro-page-insert-key
  macro_page_press ok
  shape=$(wait_shape "c0:58 e0:58 delay e0:41 delay c0:42 delay e0:42")
  [ "$shape" = "c0:58 e0:58 delay e0:41 delay c0:42 delay e0:42" ] || why "after inserting X: '$shape'" || return 1

  macro_page_press loopEdit
  xdotool key --delay 40 End BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 40 "99999"
  sleep 0.5
  [ "$(macro_records | cut -d'|' -f2)" = 65533 ] || why "loop count stored as $(macro_records | cut -d'|' -f2)" || return 1

  # Renaming by a double click on the macro's row: a name with spaces, committed by Enter; a second rename
  # cancelled by Escape.
  local row
  row=($(macro_row_point macroList 0))
  xdotool mousemove --window "$MAIN_ID" "${row[0]}" $((row[1] + MACRO_PAGE_TOP)) sleep 0.2 click --repeat 2 --delay 80 1
  sleep 0.5
  xdotool type --delay 60 "My keys 2"
  xdotool key Return
  sleep 0.5
  macro_page_shot macro-page-renamed
  [ "$(macro_records | cut -d'|' -f1)" = "My keys 2" ] || why "name after renaming: '$(macro_records | cut -d'|' -f1)'" || return 1
  xdotool mousemove --window "$MAIN_ID" "${row[0]}" $((row[1] + MACRO_PAGE_TOP)) sleep 0.2 click --repeat 2 --delay 80 1
  sleep 0.5
  xdotool type --delay 60 "Gone"
  xdotool key Escape
  sleep 0.5
  xdotool search --onlyvisible --name "^$MAIN\$" >/dev/null || why "Escape closed the window" || return 1
  macro_page_shot macro-page-rename-cancelled
  [ "$(macro_records | cut -d'|' -f1)" = "My keys 2" ] || why "name after Escape: '$(macro_records | cut -d'|' -f1)'" || return 1

  # Leaving the page ends a recording and keeps it.
  macro_page_press record
  sleep 0.5
  xdotool key --delay 150 c
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_0)  # the buttons page's tab
  sleep 0.5
  shape=$(macro_shape "$(macro_records)")
  [ "$shape" = "c0:43 delay e0:43" ] || why "recording ended by a page switch: '$shape'" || return 1
  xdotool key --delay 100 d
  sleep 0.5
  [ "$(macro_shape "$(macro_records)")" = "$shape" ] || why "the hook stayed on after the page switch" || return 1
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_3)
  sleep 1
  macro_page_shot macro-page-after-switch
}

PAGE_SCENARIOS+=" macro_record_and_edit"
