# Software actions carried out by the program when the mouse reports a button press, and the driver channel
# reopened by its retry timer after a failed open on plug-in. Uses the button page's helpers (buttons.sh).

# A Windows path for a file of the program folder.
windows_path() { echo "Z:${1//\//\\}"; }

# A small program of ours for "run a program": it leaves a marker file beside itself.
RUN_MARKER=ran.txt
make_marker_program() {
  printf '@echo off\r\necho ran>"%s"\r\n' "$(windows_path "$E2E_PROGRAM/$RUN_MARKER")" >"$E2E_PROGRAM/marker.bat"
}

# Gives control $1 the software action in row $2 of the sub-menu (1 run a program, 2 open a file) with the
# file $3, typed into the system's file chooser.
bind_action() {
  local control=$1 row=$2 file=$3 top sub chooser
  e2e_click "$MAIN_ID" $(button_label "$control")
  top=$(flyout_level 1) || { log "no menu after a label click"; return 1; }
  flyout_point "$top" 1 0.8  # the software actions
  sub=$(flyout_level 2) || { log "no software-action sub-menu"; return 1; }
  flyout_point "$sub" "$row" 0.3
  xdotool click 1
  chooser=$(e2e_wait_window Open 15) || { log "no file chooser"; return 1; }
  sleep 1
  xdotool mousemove --window "$chooser" "${CHOOSER_BARE[@]}" sleep 0.3
  xdotool type --delay 30 "$(windows_path "$file")"
  xdotool key Return
  e2e_wait_gone Open 10 || { log "the chooser stayed open"; return 1; }
  sleep 0.5
}

# A press of the button at position $1 of the button table: "reported" when it reached the program.
press() { e2e_vmouse press "$1" | tr -d '\r'; }

# Waits up to $2 seconds for a file to exist.
wait_file() {
  local i
  for i in $(seq $((${2:-20} * 5))); do
    [ -e "$1" ] && return 0
    sleep 0.2
  done
  return 1
}

# A press of the run-a-program button (control 3, position 4 of the button table) starts our program; one of the
# open-a-file button opens a text file (its name has a space, so the program quotes it) in Wine's Notepad.
software_action_press() {
  start_fresh || why "no main window" || return 1
  make_marker_program
  local note="$E2E_PROGRAM/press note.txt"
  echo "opened by a button press" >"$note"
  # Text files open in Notepad, as on Windows; Wine's fresh prefix lacks the extension's entry.
  "$TARN_WINE" reg add 'HKCR\.txt' /ve /d txtfile /f >/dev/null 2>&1
  bind_action 3 1 "$E2E_PROGRAM/marker.bat" || why "could not give control 3 the program" || return 1
  bind_action 4 2 "$note" || why "could not give control 4 the file" || return 1
  e2e_shot "$MAIN_ID" button-page-software-actions
  apply_and_wait || why "Apply saved nothing" || return 1
  [ "$(mouse_button 4)" = $((0x00D30006)) ] || why "button table entry 4 is $(mouse_button 4)" || return 1
  [ "$(mouse_button 5)" = $((0x00E40006)) ] || why "button table entry 5 is $(mouse_button 5)" || return 1

  [ "$(press 4)" = reported ] || why "the press of position 4 was not reported" || return 1
  wait_file "$E2E_PROGRAM/$RUN_MARKER" 30 || why "the program bound to control 3 did not run" || return 1
  [ "$(press 5)" = reported ] || why "the press of position 5 was not reported" || return 1
  local notepad="" i
  for i in $(seq 150); do
    notepad=$(xdotool search --onlyvisible --name 'press note\.txt' 2>/dev/null | head -n 1)
    [ -n "$notepad" ] && break
    sleep 0.2
  done
  [ -n "$notepad" ] || why "the file bound to control 4 did not open" || return 1
  e2e_shot "$notepad" software-action-opened-file
  # A button the mouse carries out itself reaches no program.
  [ "$(press 1)" = "not reported" ] || why "a left click was reported to the program" || return 1
}

# The requests the mouse received, one per line: "time type ok" (type 0 for the other controls).
request_log() {
  e2e_vmouse log | python3 -c 'import json,sys
for r in json.load(sys.stdin): print(r["time"], r["type"], int(r["ok"]))'
}

# The open on plug-in fails (its registration is refused: vmouse fail 2 counts the start control first).
# The retry timer opens the driver about 2 s later and sends the setup request, then stops; a button press
# afterwards still reaches the program.
driver_retry_after_plug() {
  start_fresh || why "no main window" || return 1
  make_marker_program
  bind_action 3 1 "$E2E_PROGRAM/marker.bat" || why "could not give control 3 the program" || return 1
  apply_and_wait || why "Apply saved nothing" || return 1
  e2e_vmouse unplug >/dev/null || why "vmouse unplug failed" || return 1
  e2e_wait_gone "$MAIN" 10 || why "the window stayed visible after unplugging" || return 1
  local before
  before=$(request_log | wc -l)
  e2e_vmouse fail 2 >/dev/null || why "vmouse fail 2" || return 1
  e2e_vmouse plug >/dev/null || why "vmouse plug failed" || return 1
  # Register (type 1) refused at t0; the next register succeeds at t1, then the setup request (type 32).
  local log t0="" t1="" setup="" i
  for i in $(seq 40); do
    sleep 0.5
    log=$(request_log | tail -n +$((before + 1)))
    read -r t0 t1 setup < <(awk '
      $2 == 1 && $3 == 0 && t0 == "" { t0 = $1; next }
      $2 == 1 && $3 == 1 && t0 != "" && t1 == "" { t1 = $1; next }
      $2 == 32 && t1 != "" && setup == "" { setup = $3 }
      END { print (t0 == "" ? "-" : t0), (t1 == "" ? "-" : t1), (setup == "" ? "-" : setup) }' <<<"$log")
    [ "$setup" != - ] && break
  done
  log "driver retry: requests after plug-in: $(tr '\n' ';' <<<"$log")"
  [ "$t0" != - ] || why "no refused registration after plug-in" || return 1
  [ "$t1" != - ] || why "the driver was not opened again after the refused registration" || return 1
  [ "$setup" = 1 ] || why "no setup request after the reopen" || return 1
  local delay=$((t1 - t0))
  [ "$delay" -ge 1500 ] && [ "$delay" -le 5000 ] || why "reopened $delay ms after the failed open" || return 1
  # The timer stopped: no further opens.
  sleep 5
  local registers
  registers=$(request_log | tail -n +$((before + 1)) | awk '$2 == 1' | wc -l)
  [ "$registers" = 2 ] || why "$registers registrations after plug-in: the retry timer kept running" || return 1
  [ "$(press 4)" = reported ] || why "the press after the reopen was not reported" || return 1
  wait_file "$E2E_PROGRAM/$RUN_MARKER" 30 || why "the press after the reopen did not run the program" || return 1
}

PAGE_SCENARIOS+=" software_action_press driver_retry_after_plug"
