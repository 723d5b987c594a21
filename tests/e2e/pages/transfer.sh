# Profiles travel: a Profile set up in the window, exported from the tray menu, imported into another
# Profile and applied gives the mouse the same state; tarnctl.exe applies the same document, tells
# whether the mouse is there, and waits while another writer holds the write lock.

# The tray menu's Export and Import items.
TRAY_EXPORT=($(tray_item 1))
TRAY_IMPORT=($(tray_item 2))

# The centre of Profile tab $1 (0..4), from its outline's corner points.
profile_tab() {
  python3 - "$E2E_OUT/layout.json" "$1" <<'PY'
import json, sys
outline = json.load(open(sys.argv[1]))["main_window"]["outlines"]["profileTabs"][int(sys.argv[2])]
print(sum(p["x"] for p in outline) // len(outline), sum(p["y"] for p in outline) // len(outline))
PY
}

# One stored macro, "Greeting" (id 0x2a), typing H I with pauses.
store_greeting() {
  python3 - "$E2E_HOME/greeting.reg" <<'PY'
import struct, sys
name = "Greeting".encode("utf-16-le").ljust(40, b"\0")
events = [0xC0000048, 0xA0000032, 0xE0000048, 0xC0000049, 0xE0000049]
record = struct.pack("<IIIII", 64 + 4 * len(events), 0xE8E80010, 0x2A, 0, 2) + name + struct.pack("<I", len(events))
record += b"".join(struct.pack("<I", e) for e in events)
lines = ["Windows Registry Editor Version 5.00", "", "[HKEY_LOCAL_MACHINE\\Software\\KELVO\\TarnMouse\\Macro\\0000002a]",
         "@=hex:" + ",".join("%02x" % b for b in record), ""]
open(sys.argv[1], "w", encoding="utf-16").write("\r\n".join(lines))
PY
  "$TARN_WINE" reg import "$(winepath -w "$E2E_HOME/greeting.reg" 2>/dev/null || echo "Z:$E2E_HOME/greeting.reg")" >/dev/null 2>&1
}

# Chooses a tray item at $1 $2 and answers the file dialog titled $3 with the Windows path $4.
tray_file_dialog() {
  local menu dialog
  menu=$(tray_menu) || { log "no tray menu"; return 1; }
  xdotool mousemove --window "$menu" "$1" "$2" sleep 0.5
  local WIDTH=0 HEIGHT=0 X=0 Y=0
  eval "$(xdotool getwindowgeometry --shell "$menu" 2>/dev/null)"
  import -window root -crop "$((WIDTH + 40))x$((HEIGHT + 40))+$((X - 20))+$((Y - 20))" +repage "$E2E_OUT/tray-menu-$3.png"
  xdotool click 1
  dialog=$(e2e_wait_window "$3" 15) || { log "no dialog '$3'"; return 1; }
  sleep 1
  e2e_shot "$dialog" "transfer-$3"
  xdotool mousemove --window "$dialog" "${CHOOSER_BARE[@]}" sleep 0.3 key ctrl+a BackSpace
  xdotool type --delay 30 "$4"
  xdotool key Return
  e2e_wait_gone "$3" 10 || { log "the dialog '$3' stayed open"; return 1; }
}

# What the settings made of a mouse state on stdin (the object under "mouse" when $1 says so).
settings_of() {
  python3 -c 'import json,sys; s=json.load(sys.stdin); s=s[sys.argv[1]] if sys.argv[1] else s; print(json.dumps({k: s[k] for k in ("buttons", "slots", "sensitivity", "color", "mode", "rate") if k in s}, sort_keys=True))' "${1:-}"
}
mouse_settings() { e2e_vmouse state | settings_of; }

wait_mouse_differs() {  # waits until the mouse's settings differ from $1
  for _ in $(seq 50); do
    [ "$(mouse_settings)" != "$1" ] && return 0
    sleep 0.2
  done
  return 1
}

profile_export_import() {
  e2e_fresh
  store_greeting || why "could not store the macro" || return 1
  start_program || why "no main window" || return 1

  # Profile 1: Ctrl + C on the forward button, the macro on wheel down, lighting swatch 10 in mode 3.
  e2e_click "$MAIN_ID" $(button_label 4)
  local top sub combo
  top=$(flyout_level 1) || why "no menu after a label click" || return 1
  flyout_point "$top" 0 0.3
  xdotool click 1
  combo=$(e2e_wait_window KelvoTarnComboDlg 10) || why "no combination dialog" || return 1
  xdotool mousemove --window "$combo" $(scaled_point "${COMBO_BARE[@]}") sleep 0.3 keydown ctrl sleep 0.3 key c sleep 0.2 keyup ctrl
  sleep 0.5
  e2e_click "$combo" $(centre combo_dialog_ok)
  e2e_wait_gone KelvoTarnComboDlg 10 || why "OK did not close the combination dialog" || return 1
  e2e_click "$MAIN_ID" $(button_label 6)
  top=$(flyout_level 1) || why "no menu for wheel down" || return 1
  flyout_point "$top" 2 0.8
  sub=$(flyout_level 2) || why "no macro sub-menu" || return 1
  flyout_point "$sub" 0
  xdotool click 1
  sleep 1
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_2)  # lighting
  page_press lighting_page_swatch_10
  page_press lighting_page_modes_3
  apply_and_wait || why "Apply saved nothing" || return 1
  local first
  first=$(mouse_settings)
  [ "$(saved_button 6 label)" = Greeting ] || why "the macro was not assigned ($(saved_button 6 label))" || return 1

  # Out through the tray menu, into Profile 2, Apply.
  local document='C:\users\Public\travel.json' host
  host=$(winepath -u "$document" 2>/dev/null)
  rm -f "$host"  # left by an earlier run: the dialog would ask before replacing it
  tray_file_dialog "${TRAY_EXPORT[@]}" 'Save As' "$document" || why "export dialog" || return 1
  for _ in $(seq 25); do [ -s "$host" ] && break; sleep 0.2; done
  [ -s "$host" ] || why "no exported file at $host" || return 1
  cp "$host" "$E2E_OUT/travel.json"
  # Profile 2 applied as it is first: the mouse no longer holds Profile 1's settings.
  e2e_click "$MAIN_ID" $(profile_tab 1)
  sleep 1
  e2e_click "$MAIN_ID" $(centre main_window_apply)
  wait_mouse_differs "$first" || why "Profile 2 gave the mouse Profile 1's state before the import" || return 1
  sleep 0.5
  e2e_wait_gone KelvoTarnProcessDlg 10 || why "the writing of Profile 2 did not end" || return 1
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_0)
  tray_file_dialog "${TRAY_IMPORT[@]}" Open "$document" || why "import dialog" || return 1
  sleep 1
  e2e_shot "$MAIN_ID" transfer-imported
  # Nothing reaches the mouse before Apply.
  [ "$(mouse_settings)" != "$first" ] || why "the import reached the mouse before Apply" || return 1
  e2e_click "$MAIN_ID" $(centre main_window_apply)
  for _ in $(seq 50); do
    sleep 0.2
    [ "$(mouse_settings)" = "$first" ] && break
  done
  [ "$(mouse_settings)" = "$first" ] || why "after the import the mouse holds $(mouse_settings), expected $first" || return 1
  local saved
  saved=$(tarnctl profile show "$E2E_PROGRAM/Profile/Profile2.cfg" | python3 -c 'import json,sys; print(json.load(sys.stdin)["buttons"][6]["label"])')
  [ "$saved" = Greeting ] || why "Profile2.cfg holds '$saved' on wheel down" || return 1
  # The macro came in as a new one beside the old, which is unchanged.
  local macros
  macros=$("$TARN_WINE" reg query 'HKLM\Software\KELVO\TarnMouse\Macro' 2>/dev/null | tr -d '\r' | grep -c 'Macro\\')
  [ "$macros" = 2 ] || why "$macros macros stored, expected the old and the imported one" || return 1

  # tarnctl.exe writes the same document into a virtual mouse with the same result.
  local applied
  applied=$(tarnctl apply --virtual "$document" 2>>"$E2E_OUT/program.log" | settings_of mouse) ||
    why "tarnctl apply --virtual failed" || return 1
  [ "$applied" = "$first" ] || why "tarnctl apply gave $applied, expected $first" || return 1
}

# Without the mouse, status says so with code 1 and apply with code 5; a bad document is refused by field.
tarnctl_apply_status() {
  e2e_fresh
  local out code
  out=$(tarnctl status --virtual 2>&1); code=$?
  [ "$code" = 0 ] && grep -q '"driverOpen": true' <<<"$out" && grep -q '"programRunning": false' <<<"$out" ||
    why "status --virtual: $code $out" || return 1
  out=$(TARN_VIRTUAL_UNPLUGGED=1 WINEDEBUG=-all "$TARN_WINE" "$E2E_PROGRAM/tarnctl.exe" status --virtual 2>&1); code=$?
  [ "$code" = 1 ] && grep -q 'not plugged in' <<<"$out" || why "status without the mouse: $code $out" || return 1
  out=$(tarnctl status 2>&1); code=$?
  [ "$code" = 1 ] && grep -q 'not plugged in' <<<"$out" || why "status without the real mouse: $code $out" || return 1
  tarnctl profile new 'C:\users\Public\p.cfg' >/dev/null || why "profile new failed" || return 1
  out=$(tarnctl apply 'C:\users\Public\p.cfg' 2>&1); code=$?
  [ "$code" = 5 ] && grep -q 'not plugged in.*nothing written' <<<"$out" || why "apply without the mouse: $code $out" || return 1
  out=$(TARN_VIRTUAL_UNPLUGGED=1 WINEDEBUG=-all "$TARN_WINE" "$E2E_PROGRAM/tarnctl.exe" apply --virtual 'C:\users\Public\p.cfg' 2>&1)
  code=$?
  [ "$code" = 5 ] && grep -q 'not plugged in.*nothing written' <<<"$out" ||
    why "apply with the virtual mouse unplugged: $code $out" || return 1
  [ ! -e "$E2E_PROGRAM/Profile/Profile1.cfg" ] || why "apply without the mouse saved a Profile" || return 1
  printf '{"format": "Kelvo Tarn profile", "version": 1, "reportRate": 300}' >"$E2E_HOME/bad.json"
  out=$(tarnctl apply --virtual "$(winepath -w "$E2E_HOME/bad.json")" 2>&1); code=$?
  [ "$code" = 1 ] && grep -q 'reportRate: must be 125, 500 or 1000' <<<"$out" || why "bad document: $code $out" || return 1
  out=$(tarnctl apply --virtual 'C:\users\Public\p.cfg' 2>&1); code=$?
  [ "$code" = 0 ] && grep -q '"written": true' <<<"$out" || why "apply --virtual: $code $out" || return 1
  [ -f "$E2E_PROGRAM/Profile/Profile1.cfg" ] || why "apply --virtual saved no Profile" || return 1
}

# Requests the program's virtual mouse has received (at most the latest 200).
program_requests() { e2e_vmouse log | python3 -c 'import json,sys; print(len(json.load(sys.stdin)))'; }

# While another writer (vmouse hold-lock) holds the write lock, the program's Apply and tarnctl apply both
# wait for it, and both write once it is given back. status tells that the program runs.
tarnctl_waits_for_writer() {
  start_fresh || why "no main window" || return 1
  local out code
  out=$(tarnctl status --virtual 2>&1); code=$?
  [ "$code" = 0 ] && grep -q '"programRunning": true' <<<"$out" && grep -q 'apply waits' <<<"$out" ||
    why "status beside the program: $code $out" || return 1
  tarnctl profile new 'C:\users\Public\p.cfg' >/dev/null || why "profile new failed" || return 1
  local holder=$E2E_HOME/holder.txt
  : >"$holder"
  "$TARN_WINE" "$E2E_PROGRAM/vmouse.exe" hold-lock 8000 >"$holder" 2>>"$E2E_OUT/vmouse.log" &
  E2E_PIDS+=("$!")
  for _ in $(seq 100); do grep -q held "$holder" && break; sleep 0.1; done
  grep -q held "$holder" || why "vmouse did not get the write lock" || return 1
  local before
  before=$(program_requests) || why "vmouse log failed" || return 1
  e2e_click "$MAIN_ID" $(centre main_window_apply)
  tarnctl apply --virtual 'C:\users\Public\p.cfg' >"$E2E_HOME/applied.json" 2>"$E2E_HOME/applied.err" &
  local tool=$!
  E2E_PIDS+=("$tool")
  sleep 3
  ! grep -q released "$holder" || why "the lock was given back too soon to tell" || return 1
  kill -0 "$tool" 2>/dev/null || why "tarnctl apply ended while the lock was held: $(cat "$E2E_HOME/applied.err")" || return 1
  [ "$(program_requests)" = "$before" ] || why "the program wrote the mouse while the lock was held" || return 1
  wait "$tool"; code=$?
  grep -q released "$holder" || why "tarnctl apply ended before the lock was given back" || return 1
  [ "$code" = 0 ] && grep -q '"written": true' "$E2E_HOME/applied.json" ||
    why "tarnctl apply after the wait: $code $(cat "$E2E_HOME/applied.err")" || return 1
  for _ in $(seq 50); do
    [ "$(program_requests)" != "$before" ] && return 0
    sleep 0.2
  done
  why "the program's Apply never wrote after the lock was given back"
}

PAGE_SCENARIOS+=" profile_export_import tarnctl_apply_status tarnctl_waits_for_writer"
