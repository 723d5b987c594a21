# The button page: a label's function menu, the combination-key dialog and the macro picker, each choice
# shown in its label and, after Apply, in the mouse's button table.

# Centre of label i (0..6) in the main window's client area.
button_label() { page_point $(centre "button_page_labels_$1"); }
# The points below are at 100 % and go through `scaled`; the row heights come from the loaded layout.
# The menu's rows are Flyout.dll's own drawing, at the item height the program hands it
# (LAYOUT_button_page_menuItemHeight); a point well inside a row's text.
FLYOUT_ROW_X=40
# Left of the labels, on no control of the button page.
BUTTON_PAGE_BARE=(40 300)
# Inside the combination dialog, on none of its controls.
COMBO_BARE=(200 30)
# A point inside the text of a row of the macro picker's list (LAYOUT_macro_picker_listRowHeight high).
PICKER_ROW_X=60

# The open menu's windows, leftmost first: the top level, then its open sub-menu. They are the program's
# untitled popups that X sees as dialogs.
# Waits up to 5 s for the function menu's windows to go (Wine without a window manager may take 2 s to hide
# a window).
menu_gone() {
  local i
  for i in $(seq 25); do
    [ -z "$(flyout_windows)" ] && return 0
    sleep 0.2
  done
  return 1
}
flyout_windows() {
  local w
  for w in $(xdotool search --onlyvisible --class '^tarnconfigvirtual' 2>/dev/null); do
    [ -z "$(xdotool getwindowname "$w")" ] || continue
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG || continue
    eval "$(xdotool getwindowgeometry --shell "$w")"
    echo "$X $w"
  done | sort -n | awk '{print $2}'
}
flyout_level() {  # waits for menu level $1 (1 = top) and prints its window
  local i ids
  for i in $(seq 25); do
    ids=$(flyout_windows)
    [ "$(grep -c . <<<"$ids")" -ge "$1" ] && { sed -n "${1}p" <<<"$ids"; return 0; }
    sleep 0.2
  done
  return 1
}
flyout_point() {
  local row=$LAYOUT_button_page_menuItemHeight
  xdotool mousemove --window "$1" $(scaled $FLYOUT_ROW_X) $((row * $2 + row / 2)) sleep "${3:-0.4}"
}

# A picture of the main window and what opened beside it.
shot_around_main() {
  eval "$(xdotool getwindowgeometry --shell "$MAIN_ID")"
  import -window root -crop "$((WIDTH + $(scaled 260)))x$((HEIGHT + $(scaled 160)))+${X}+${Y}" +repage "$E2E_OUT/$1.png"
}
saved_button() {  # field $2 of control $1 in the saved Profile1.cfg
  tarnctl profile show "$E2E_PROGRAM/Profile/Profile1.cfg" |
    python3 -c "import json,sys; print(json.load(sys.stdin)['buttons'][$1]['$2'])"
}
pixel() { convert "$E2E_OUT/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
mouse_button() { mouse_state | python3 -c "import json,sys; print(json.load(sys.stdin)['buttons'][$1])"; }

# Hot spot 4 (control 3, back) lights only while the pointer rests on its label: shots $1 and $1-hover.
back_spot_lights() {
  local spot
  spot=$(page_point $(centre button_page_hotSpots_3))
  xdotool mousemove --window "$MAIN_ID" $(scaled_point "${BUTTON_PAGE_BARE[@]}") sleep 0.5
  e2e_shot "$MAIN_ID" "$1"
  [ "$(pixel "$1" $spot)" != 255,255,255 ] || why "hot spot 4 lit with the pointer away" || return 1
  xdotool mousemove --window "$MAIN_ID" $(button_label 3) sleep 0.8
  e2e_shot "$MAIN_ID" "$1-hover"
  [ "$(pixel "$1-hover" $spot)" = 255,255,255 ] || why "hot spot 4 not lit with the pointer on its label" || return 1
}

# Control 3 (back) gets Copy from the function menu's office group; $1 names the shot of the open menu.
# The group is row 2, or row 3 ($2) when stored macros add their row above it.
choose_copy() {
  e2e_click "$MAIN_ID" $(button_label 3)
  local top sub
  top=$(flyout_level 1) || why "no menu after a label click" || return 1
  flyout_point "$top" "${2:-2}" 0.8  # the office group opens its sub-menu
  sub=$(flyout_level 2) || why "no sub-menu" || return 1
  flyout_point "$sub" 1
  shot_around_main "$1"
  xdotool click 1
  menu_gone || why "the menu stayed open after a pick" || return 1
}

# Control 3 (back): its hot spot lights while the pointer is on its label; it gets Copy from the office
# group, and Apply writes Copy's keyboard code.
button_menu_copy() {
  start_fresh || why "no main window" || return 1
  back_spot_lights button-page || return 1
  choose_copy function-menu || return 1
  e2e_shot "$MAIN_ID" button-page-copy
  apply_and_wait || why "Apply saved nothing" || return 1
  [ "$(saved_button 3 kind)" = 65 ] || why "saved kind $(saved_button 3 kind), expected 65" || return 1
  [ "$(saved_button 3 label)" = Copy ] || why "saved label '$(saved_button 3 label)'" || return 1
  local code
  code=$(mouse_button 4)
  [ "$code" = $((0x00060100)) ] || why "button table entry 4 is $code, expected $((0x00060100))" || return 1
}

# Control 4 (forward): its combination dialog, opened from the menu's first row (COMBO_ID), gets Ctrl, then
# C, from the keyboard through the hook; $1 names the dialog's shot.
type_ctrl_c() {
  e2e_click "$MAIN_ID" $(button_label 4)
  local top
  top=$(flyout_level 1) || why "no menu after a label click" || return 1
  flyout_point "$top" 0 0.3
  xdotool click 1
  COMBO_ID=$(e2e_wait_window KelvoTarnComboDlg 10) || why "no combination dialog" || return 1
  # Enter, Escape and Space become the key at most, never close the dialog; C then replaces them.
  xdotool mousemove --window "$COMBO_ID" $(scaled_point "${COMBO_BARE[@]}") sleep 0.3 key Return Escape space sleep 0.5
  xdotool keydown ctrl sleep 0.3 key c sleep 0.2 keyup ctrl
  sleep 1
  e2e_shot "$COMBO_ID" "$1"
  xdotool search --onlyvisible --name '^KelvoTarnComboDlg$' >/dev/null || why "the dialog closed on its own" || return 1
}
combination_ok() {  # OK closes the dialog
  e2e_click "$COMBO_ID" $(centre combo_dialog_ok)
  e2e_wait_gone KelvoTarnComboDlg 10 || why "OK did not close the dialog" || return 1
  sleep 0.5
}

button_combo_ctrl_c() {
  start_fresh || why "no main window" || return 1
  type_ctrl_c combination-dialog || return 1
  # Exit from the tray menu is refused while the dialog is open.
  local menu
  menu=$(tray_menu) || why "no tray menu" || return 1
  xdotool mousemove --window "$menu" "${TRAY_EXIT[@]}" sleep 0.3 click 1
  sleep 2
  kill -0 "$PROGRAM_PID" 2>/dev/null || why "Exit quit while the combination dialog was open" || return 1
  xdotool search --onlyvisible --name '^KelvoTarnComboDlg$' >/dev/null || why "the dialog went away" || return 1
  combination_ok || return 1
  e2e_shot "$MAIN_ID" button-page-combination
  apply_and_wait || why "Apply saved nothing" || return 1
  [ "$(saved_button 4 kind)" = 5 ] || why "saved kind $(saved_button 4 kind), expected 5" || return 1
  [ "$(saved_button 4 label)" = "Ctrl + C" ] || why "saved label '$(saved_button 4 label)'" || return 1
  [ "$(saved_button 4 comboCode)" = $((0x00060100)) ] || why "comboCode $(saved_button 4 comboCode)" || return 1
  local code
  code=$(mouse_button 5)
  [ "$code" = $((0x00060100)) ] || why "button table entry 5 is $code, expected $((0x00060100))" || return 1
}

# 21 stored macros "Macro 01" .. "Macro 21" (ids 0x101 ..), each pressing and releasing A.
store_macros() {
  python3 - "$E2E_HOME/macros.reg" <<'PY'
import struct, sys
lines = ["Windows Registry Editor Version 5.00", ""]
for n in range(1, 22):
    name = ("Macro %02d" % n).encode("utf-16-le").ljust(40, b"\0")
    record = struct.pack("<IIIII", 72, 0xE8E80010, 0x100 + n, 0, 1) + name + struct.pack("<III", 2, 0xC0000041, 0xE0000041)
    lines.append("[HKEY_LOCAL_MACHINE\\Software\\KELVO\\TarnMouse\\Macro\\%08x]" % (0x100 + n))
    lines.append("@=hex:" + ",".join("%02x" % b for b in record))
    lines.append("")
open(sys.argv[1], "w", encoding="utf-16").write("\r\n".join(lines))
PY
  "$TARN_WINE" reg import "$(winepath -w "$E2E_HOME/macros.reg" 2>/dev/null || echo "Z:$E2E_HOME/macros.reg")" >/dev/null 2>&1
}

# Control 6 (wheel down), with the 21 stored macros: more than 20, so the menu offers the picker, where
# row 2 is Macro 03; $1 names the picker's shot.
choose_macro_03() {
  e2e_click "$MAIN_ID" $(button_label 6)
  local top sub picker row=$LAYOUT_macro_picker_listRowHeight
  top=$(flyout_level 1) || why "no menu after a label click" || return 1
  flyout_point "$top" 2 0.8  # menu C: wheel down, combination, then the macros
  sub=$(flyout_level 2) || why "no macro sub-menu" || return 1
  eval "$(xdotool getwindowgeometry --shell "$sub")"
  [ "$HEIGHT" = $((21 * LAYOUT_button_page_menuItemHeight)) ] || why "macro sub-menu of height $HEIGHT, expected 21 rows" ||
    return 1
  flyout_point "$sub" 20
  xdotool click 1
  picker=$(e2e_wait_window 'Kelvo Tarn Macro' 10) || why "no macro picker" || return 1
  e2e_click "$picker" $(scaled $PICKER_ROW_X) $((LAYOUT_macro_picker_list[1] + 2 * row + row / 2))
  sleep 0.5
  e2e_shot "$picker" "$1"
  e2e_click "$picker" $(centre macro_picker_ok)
  e2e_wait_gone 'Kelvo Tarn Macro' 10 || why "OK did not close the picker" || return 1
  sleep 0.5
}

button_macro_picker() {
  e2e_fresh
  store_macros || why "could not store the macros" || return 1
  start_program || why "no main window" || return 1
  choose_macro_03 macro-picker || return 1
  e2e_shot "$MAIN_ID" button-page-macro
  apply_and_wait || why "Apply saved nothing" || return 1
  [ "$(saved_button 6 kind)" = 6 ] || why "saved kind $(saved_button 6 kind), expected 6" || return 1
  [ "$(saved_button 6 label)" = "Macro 03" ] || why "saved label '$(saved_button 6 label)'" || return 1
  [ "$(saved_button 6 macroChoice)" = 3 ] || why "macroChoice $(saved_button 6 macroChoice), expected 3" || return 1
  local code
  code=$(mouse_button 15)
  [ $((code & 0xFFFF)) = 9 ] && [ $(((code >> 16) & 0xFF)) = 1 ] || why "button table entry 15 is $code" || return 1
}

PAGE_SCENARIOS+=" button_menu_copy button_combo_ctrl_c button_macro_picker"

# Control 3 (back): run a program, chosen in the system's file dialog; its action code carries the
# control's index.
CHOOSER_BARE=(100 10)  # the file dialog's own window (Wine's), near its top, on no control
button_run_program() {
  start_fresh || why "no main window" || return 1
  e2e_click "$MAIN_ID" $(button_label 3)
  local top sub chooser
  top=$(flyout_level 1) || why "no menu after a label click" || return 1
  flyout_point "$top" 1 0.8  # the software actions
  sub=$(flyout_level 2) || why "no sub-menu" || return 1
  flyout_point "$sub" 1 0.3  # run a program
  xdotool click 1
  chooser=$(e2e_wait_window Open 15) || why "no file chooser" || return 1
  sleep 1
  e2e_shot "$chooser" run-program-chooser
  xdotool mousemove --window "$chooser" "${CHOOSER_BARE[@]}" sleep 0.3
  xdotool type --delay 30 'C:\windows\notepad.exe'
  xdotool key Return
  e2e_wait_gone Open 10 || why "the chooser stayed open" || return 1
  sleep 0.5
  e2e_shot "$MAIN_ID" button-page-run-program
  apply_and_wait || why "Apply saved nothing" || return 1
  [ "$(saved_button 3 kind)" = 19 ] || why "saved kind $(saved_button 3 kind), expected 19" || return 1
  local target
  target=$(saved_button 3 actionTarget)
  [ "${target,,}" = 'c:\windows\notepad.exe' ] || why "saved target '$target'" || return 1
  [ "$(saved_button 3 label)" = "$target" ] || why "label '$(saved_button 3 label)' is not the target" || return 1
  [ "$(mouse_button 4)" = $((0x00D30006)) ] || why "button table entry 4 is $(mouse_button 4)" || return 1
}
PAGE_SCENARIOS+=" button_run_program"
