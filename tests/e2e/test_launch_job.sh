#!/usr/bin/env bash
# A launched program owns the terminal, and no menu runs beside it: the menu has ended and is
# started again once the program has ended. The keys typed reach the program alone, Ctrl-C and
# Ctrl-Z act on the program as they would from a shell, and the menu comes back after it in the
# terminal's foreground. Closing the terminal while the program runs leaves no process behind.
source "$(dirname "$0")/lib.sh" "$1"

menu=$(new_menu_dir)
cat >"$E2E_TMP/menu.txt" <<'MENU'
menu
item 1 Sleep a while
  command sleep 300
item 2 Echo what is typed
  command cat
item 3 Sleep three seconds
  command sleep 3
MENU
"$BUILD_DIR/tavorin-data" build-menu "$E2E_TMP/menu.txt" "$menu" >/dev/null

start_wrapper_in_shell "$menu"
wrapper=$(wrapper_pid)
check "wrapper found" test -n "$wrapper"
session=$(tmx display -p -t "$E2E_SESSION" '#{pane_pid}')

pgid_of() { ps -o pgid= -p "$1" | tr -d ' '; }
foreground_group() { ps -o tpgid= -p "$wrapper" | tr -d ' '; }
# Every run of the menu program in this pane's session, the wrapper's children or not.
menus_in_session() { pgrep -s "$session" -x tavorin-menu; }
no_menu() { [ -z "$(menus_in_session)" ]; }
one_menu() { [ "$(menus_in_session | wc -l)" = 1 ]; }
sleeper() { pgrep -P "$wrapper" -x sleep; }
has_sleeper() { [ -n "$(sleeper)" ]; }
# Samples the session until sleep has ended: false when a menu ran at a moment sleep still did
# (sleep was running before the first sample and after every one taken while it ran).
no_menu_while_sleeping() {
  local menus
  while :; do
    menus=$(menus_in_session)
    has_sleeper || return 0
    [ -z "$menus" ] || return 1
    sleep 0.05
  done
}
menu_in_front() {
  local pid
  pid=$(shown_menu "$wrapper")
  [ -n "$pid" ] && [ "$(foreground_group)" = "$(pgid_of "$pid")" ] &&
    [ "$(pgid_of "$pid")" = "$(pgid_of "$wrapper")" ]
}

check "one menu while the list is shown" one_menu

# While a launched sleep 3 runs, no menu process exists at all; the menu is back when it ends.
send Down
send Down
check "third item" wait_for "sleep 3"
send Enter
check "sleep 3 runs" wait_until has_sleeper
check "no menu while sleep 3 runs" no_menu_while_sleeping
check "sleep 3: menu back" wait_for " List "
check "sleep 3: one menu again" one_menu
check "sleep 3: the menu has the terminal" wait_until menu_in_front

# Ctrl-C ends the program, not the wrapper.
send Home
check "first item" wait_for "sleep 300"
send Enter
check "program runs" wait_until has_sleeper
check "no menu while it runs" no_menu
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
program=$(sleeper)
tmx kill-server
check "closed: the wrapper ends" wait_until ended "$wrapper"
check "closed: the program ends" wait_until ended "$program"

finish
