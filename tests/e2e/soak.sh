# Long runs: the program used over and over (pages, Apply, Profiles, macros, unplug and plug) and the automatic
# Profile switch driven by the foreground program, with the program's own object counts and private memory
# read through the virtual mouse's pipe ("vmouse stats") at the start and the end. Short by default; bench/soak
# runs them long (SOAK_ROUNDS, SOAK_SECONDS). Each run's figures go to $E2E_OUT/soak-figures.txt.

SOAK_ROUNDS=${SOAK_ROUNDS:-4}
SOAK_SECONDS=${SOAK_SECONDS:-16}
# Growth allowed between the start (after one warm-up round) and the end. The object counts must not grow
# with the rounds; private memory may move with the heap by a little.
SOAK_GROWTH_OBJECTS=${SOAK_GROWTH_OBJECTS:-3}
SOAK_GROWTH_BYTES=${SOAK_GROWTH_BYTES:-$((2 * 1024 * 1024))}
PROGRESS='KelvoTarnProcessDlg'
NOTEPAD='Untitled - Notepad'

# The program's figures and what the mouse was sent since the last call (JSON).
soak_stats() { e2e_vmouse stats; }
# Field $2 of the stats JSON $1; a list as its items separated by spaces.
stats_field() {
  python3 -c 'import json,sys; v=json.loads(sys.argv[1])[sys.argv[2]]; print(" ".join(map(str, v)) if isinstance(v, list) else v)' "$1" "$2"
}
stats_line() {
  python3 -c 'import json,sys; s=json.loads(sys.argv[1]); print("gdi %(gdiObjects)d, user %(userObjects)d, windows %(windows)d, handles %(handles)d, private %(mb).1f MB" % dict(s, mb=s["privateBytes"] / 1048576))' "$1"
}
# Fails (with the reason) when a figure of the end stats $2 grew past the start stats $1.
stats_flat() {
  python3 - "$1" "$2" "$SOAK_GROWTH_OBJECTS" "$SOAK_GROWTH_BYTES" <<'PY'
import json, sys
start, end = json.loads(sys.argv[1]), json.loads(sys.argv[2])
objects, memory = int(sys.argv[3]), int(sys.argv[4])
grown = [f"{k} {start[k]} -> {end[k]}" for k in ("gdiObjects", "userObjects", "windows", "handles")
         if end[k] > start[k] + objects]
if end["privateBytes"] > start["privateBytes"] + memory:
    grown.append(f"private bytes {start['privateBytes']} -> {end['privateBytes']}")
print("; ".join(grown))
sys.exit(1 if grown else 0)
PY
}
# Fails with the violations when the mouse logged any since the last stats ($1).
no_violations() {
  local found
  found=$(stats_field "$1" violations)
  [ -z "$found" ] || why "protocol violations: $found"
}
# The start figures (in START): asked twice, since the first call's own buffers stay in the program's heap.
soak_warm_stats() {
  START=$(soak_stats) || why "vmouse stats failed" || return 1
  no_violations "$START" || return 1
  START=$(soak_stats) || why "vmouse stats failed" || return 1
  no_violations "$START"
}
soak_figures() { echo "$*" | tee -a "$E2E_OUT/soak-figures.txt" >&2; }

# The modification time of a Profile file, to the nanosecond.
profile_stamp() { stat -c %.9Y "$E2E_PROGRAM/Profile/Profile$1.cfg" 2>/dev/null; }
# Apply, waited for until Profile $1's file was saved.
soak_apply() {
  local before i
  before=$(profile_stamp "$1")
  e2e_click "$MAIN_ID" $(centre main_window_apply)
  for i in $(seq 50); do
    sleep 0.2
    [ "$(profile_stamp "$1")" != "$before" ] && ! xdotool search --onlyvisible --name "^$PROGRESS\$" >/dev/null 2>&1 &&
      return 0
  done
  return 1
}

# One round: every page, a macro recorded and deleted, the other Profile chosen and applied; every fourth
# round also the mouse unplugged and plugged back and the window brought back by a second start. $1 is the
# round's number.
soak_round() {
  local round=$1 tab profile=$((1 + $1 % 2))
  for tab in 1 2 3; do
    e2e_click "$MAIN_ID" $(centre "main_window_pageTabs_$tab")
    sleep 0.3
  done
  macro_page_press newMacro
  sleep 0.3
  macro_events_bare  # the name editor commits the default name
  macro_page_press record
  sleep 0.3
  xdotool key --delay 80 a b
  macro_page_press record  # Stop
  local stored
  stored=$(macro_records | wc -l)
  [ "$stored" = 1 ] || why "round $round: $stored macros stored after recording" || return 1
  macro_page_press deleteMacro
  sleep 0.3
  [ -z "$(macro_records)" ] || why "round $round: the macro was not deleted" || return 1
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_0)
  e2e_click "$MAIN_ID" $(centre "main_window_profileTabs_$((profile - 1))")
  sleep 0.3
  soak_apply "$profile" || why "round $round: Apply saved nothing for Profile $profile" || return 1
  [ "$((round % 4))" = 0 ] || return 0
  e2e_vmouse unplug >/dev/null || why "round $round: vmouse unplug" || return 1
  e2e_wait_gone "$MAIN" 10 || why "round $round: the window stayed after unplugging" || return 1
  e2e_vmouse plug >/dev/null || why "round $round: vmouse plug" || return 1
  e2e_start TarnConfigVirtual.exe
  e2e_wait_exit "$E2E_LAST_PID" 20 || why "round $round: the second copy kept running" || return 1
  MAIN_ID=$(e2e_wait_window "$MAIN" 10) || why "round $round: the window did not come back" || return 1
  sleep 0.5
}

soak_rounds() {
  start_fresh || why "no main window" || return 1
  local round end started=$SECONDS
  soak_round 0 || return 1  # the warm-up: everything is made once
  soak_warm_stats || return 1
  for round in $(seq "$SOAK_ROUNDS"); do
    soak_round "$round" || return 1
    kill -0 "$PROGRAM_PID" 2>/dev/null || why "round $round: the program ended" || return 1
    end=$(soak_stats) || why "round $round: vmouse stats failed" || return 1
    no_violations "$end" || return 1
    [ "$((round % 25))" = 0 ] && log "soak: round $round: $(stats_line "$end")"
  done
  soak_figures "soak_rounds: $SOAK_ROUNDS rounds in $((SECONDS - started)) s"
  soak_figures "  start: $(stats_line "$START")"
  soak_figures "  end:   $(stats_line "$end")"
  ! xdotool search --onlyvisible --name "^$BOX\$" >/dev/null || why "a message box is open" || return 1
  local grown
  grown=$(stats_flat "$START" "$end") || why "grew over $SOAK_ROUNDS rounds: $grown" || return 1
}

# Binds Profile 1 to the program itself and Profile 2 to Notepad in ConfigInfo (the program must not run).
bind_profiles() {
  local hex
  hex=$(config_info | awk '/REG_BINARY/ {print $3}')
  [ -n "$hex" ] || return 1
  hex=$(python3 - "$hex" <<'PY'
import struct, sys
table = bytearray.fromhex(sys.argv[1])
for index, program in ((0, "TarnConfigVirtual.exe"), (1, "notepad.exe")):
    entry = 1600 * index
    struct.pack_into("<II", table, entry + 4, 1 if index == 0 else 0, 1)  # isCurrent, autoSwitch
    table[entry + 1052:entry + 1572] = program.encode("utf-16-le").ljust(520, b"\0")
print(table.hex())
PY
) || return 1
  "$TARN_WINE" reg add 'HKLM\Software\KELVO\TarnMouse' /v ConfigInfo /t REG_BINARY /d "$hex" /f >/dev/null 2>&1
}

# Notepad (bound to Profile 2, 125 Hz) and the program's own window (Profile 1, the factory rate) take the
# foreground in turn every half second: each switch writes the mouse once, whole, and nothing is stacked
# or grows.
soak_auto_switch() {
  start_fresh || why "no main window" || return 1
  e2e_click "$MAIN_ID" $(centre main_window_profileTabs_1)
  e2e_click "$MAIN_ID" $(centre main_window_pageTabs_1)
  page_press performance_page_rates_0  # 125 Hz
  soak_apply 2 || why "Profile 2 was not saved" || return 1
  e2e_stop_all
  bind_profiles || why "cannot bind the Profiles in ConfigInfo" || return 1
  start_program || why "no main window after binding" || return 1
  local notepad
  "$TARN_WINE" notepad >>"$E2E_OUT/program.log" 2>&1 &
  E2E_PIDS+=("$!")
  notepad=$(e2e_wait_window "$NOTEPAD" 30) || why "Notepad did not open" || return 1
  xdotool windowmove "$notepad" 900 100
  sleep 1
  local end i rates
  # A few turns first, so the start figures count what switching makes once.
  for i in $(seq 6); do
    e2e_click "$notepad" 100 100
    sleep 0.5
    e2e_click "$MAIN_ID" "${WINDOW_CORNER[@]}"
    sleep 0.5
  done
  sleep 2
  soak_warm_stats || return 1
  local until=$((SECONDS + SOAK_SECONDS))
  while [ "$SECONDS" -lt "$until" ]; do
    e2e_click "$notepad" 100 100
    sleep 0.5
    e2e_click "$MAIN_ID" "${WINDOW_CORNER[@]}"
    sleep 0.5
  done
  sleep 2  # the last tick's write ends
  end=$(soak_stats) || why "vmouse stats failed" || return 1
  no_violations "$end" || return 1
  rates=$(stats_field "$end" rates)
  local writes tables
  writes=$(wc -w <<<"$rates")
  tables=$(stats_field "$end" buttonTables)
  soak_figures "soak_auto_switch: $SOAK_SECONDS s, $writes switches"
  soak_figures "  start: $(stats_line "$START")"
  soak_figures "  end:   $(stats_line "$end")"
  [ "$writes" -ge $((SOAK_SECONDS / 4)) ] || why "only $writes switches in $SOAK_SECONDS s (rates: $rates)" || return 1
  [ "$tables" = "$writes" ] || why "$tables button tables for $writes report rates" || return 1
  # Each switch wrote once: the Profiles' rates alternate.
  python3 -c 'import sys; r=sys.argv[1].split(); sys.exit(any(a == b for a, b in zip(r, r[1:])))' "$rates" ||
    why "a Profile was written twice in a row: $rates" || return 1
  ! xdotool search --onlyvisible --name "^$BOX\$" >/dev/null || why "a message box is open" || return 1
  local grown
  grown=$(stats_flat "$START" "$end") || why "grew over $SOAK_SECONDS s: $grown" || return 1
}

: >"$E2E_OUT/soak-figures.txt"
SOAK_SCENARIOS="soak_rounds soak_auto_switch"
