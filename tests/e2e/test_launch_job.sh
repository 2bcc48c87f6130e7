#!/usr/bin/env bash
# A launched program owns the terminal while the next run of the menu waits to take over: the
# keys typed reach the program alone, Ctrl-C and Ctrl-Z act on the program as they would from a
# shell, and the menu comes back after it in the terminal's foreground. Closing the terminal while
# the program runs leaves no process behind, the waiting run included.
source "$(dirname "$0")/lib.sh" "$1"

menu=$(new_menu_dir)
cat >"$E2E_TMP/menu.txt" <<'MENU'
menu
item 1 Sleep a while
  command sleep 300
item 2 Echo what is typed
  command cat
MENU
"$BUILD_DIR/tavorin-data" build-menu "$E2E_TMP/menu.txt" "$menu" >/dev/null

start_wrapper_in_shell "$menu"
wrapper=$(wrapper_pid)
check "wrapper found" test -n "$wrapper"

pgid_of() { ps -o pgid= -p "$1" | tr -d ' '; }
foreground_group() { ps -o tpgid= -p "$wrapper" | tr -d ' '; }
runs_of_menu() { pgrep -P "$wrapper" -x tavorin-menu; }
# The menu run that waits for the command to end: a child of the wrapper in a group of its own.
waiting_run() {
  local pid
  for pid in $(runs_of_menu); do
    [ "$(pgid_of "$pid")" != "$(pgid_of "$wrapper")" ] && echo "$pid"
  done
  return 0
}
has_waiting_run() { [ -n "$(waiting_run)" ]; }
sleeper() { pgrep -P "$wrapper" -x sleep; }
has_sleeper() { [ -n "$(sleeper)" ]; }
menu_in_front() {
  local pid
  pid=$(shown_menu "$wrapper")
  [ -n "$pid" ] && [ "$(foreground_group)" = "$(pgid_of "$pid")" ] &&
    [ "$(pgid_of "$pid")" = "$(pgid_of "$wrapper")" ]
}

# While the menu is shown, the run that takes over after a launch already waits, holding nothing.
check "a run waits before any launch" wait_until has_waiting_run
check "its standard files are not the terminal" test "$(readlink "/proc/$(waiting_run)/fd/1")" = /dev/null

# Ctrl-C ends the program, not the menu.
send Enter
check "program runs" wait_until has_sleeper
check "the next run waits in a group of its own" wait_until has_waiting_run
check "the program is in the foreground" test "$(foreground_group)" = "$(pgid_of "$(sleeper)")"
send C-c
check "Ctrl-C: menu back" wait_for " List "
check "Ctrl-C: program gone" wait_until bash -c "! pgrep -P $wrapper -x sleep >/dev/null"
check "Ctrl-C: the menu has the terminal" wait_until menu_in_front
check "Ctrl-C: on the item" wait_for "sleep 300"

# What is typed goes to the program alone.
send Down
check "second item" wait_for "cat"
send Enter
check "cat runs" wait_until bash -c "pgrep -P $wrapper -x cat >/dev/null"
send -l "typed for cat"
send Enter
check "cat echoes every line" wait_until bash -c \
  "[ \$(tmux -L '$E2E_SOCKET' capture-pane -p -t '$E2E_SESSION' | grep -c 'typed for cat') -ge 2 ]"
send C-d
check "Ctrl-D: menu back" wait_for " List "
check "Ctrl-D: the menu has the terminal" wait_until menu_in_front

# Ctrl-Z stops the job, fg brings it back, and the menu follows the program.
send Up
check "first item again" wait_for "sleep 300"
send Enter
check "program runs again" wait_until has_sleeper
check "a run waits again" wait_until has_waiting_run
send C-z
check "Ctrl-Z: the shell is back" wait_for "PROMPT$"
send -l "fg"
send Enter
check "fg: the program runs on" wait_until has_sleeper
send C-c
check "after fg: menu back" wait_for " List "
check "after fg: the menu has the terminal" wait_until menu_in_front

# The terminal closed while the program runs: nothing is left.
send Enter
check "program runs a third time" wait_until has_sleeper
check "a run waits a third time" wait_until has_waiting_run
parked=$(waiting_run)
program=$(sleeper)
# Gone, or a zombie left to a parent that has ended.
gone() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null)
  [ -z "$state" ] || [ "${state:0:1}" = Z ]
}
tmx kill-server
check "closed: the wrapper ends" wait_until gone "$wrapper"
check "closed: the program ends" wait_until gone "$program"
check "closed: the waiting run ends" wait_until gone "$parked"

finish
