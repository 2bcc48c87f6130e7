#!/usr/bin/env bash
# Ways the menu is ended from outside while it waits for a key: the terminal closed (the pane
# killed, with and without the wrapper), the wrapper killed under it, and the signals whose default
# action ends a process. Each keeps what the user saved in the current menu, and leaves the
# terminal on its normal screen in its normal mode where it is still there. At the splash, before
# any menu is loaded, nothing is written.
source "$(dirname "$0")/lib.sh" "$1"

# The termios of the pane's terminal, read from outside.
pane_stty() { stty -a <"$(tmx display -p -t "$E2E_SESSION" '#{pane_tty}')"; }
cooked() { pane_stty | grep -qE '(^| )icanon( |$)' && pane_stty | grep -qE '(^| )echo( |$)'; }
normal_screen() { ! alternate_on; }
cursor_shown() { [ "$(tmx display -p -t "$E2E_SESSION" '#{cursor_flag}')" = 1 ]; }
gone() {
  local pid=$1 i
  for ((i = 0; i < 200; i++)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.05
  done
  return 1
}

# edit_first_item TEXT: the first item's description becomes TEXT in the item editor, which is
# saved into the list in memory (not yet to LIST.TV).
edit_first_item() {
  send M-e
  check "item editor" wait_for " Edit "
  send Enter
  check "form" wait_for "Description:"
  send C-h
  send -l "$1"
  send Enter
  check "form closed" wait_gone "Description:"
}

# The terminal closed: the pane is killed while the menu waits for a key.
for how in wrapper menu; do
  menu=$(new_menu_dir)
  if [ "$how" = wrapper ]; then
    start_in "$menu" "$BUILD_DIR/tavorin" "$menu"
  else
    start_in "$menu" "$BUILD_DIR/tavorin-menu"
  fi
  check "$how: splash" wait_for "Press any key to continue"
  send Space
  check "$how: list" wait_for " List "
  edit_first_item "Kept when the pane closed"
  pids=$(pgrep -x tavorin-menu -s "$(tmx display -p -t "$E2E_SESSION" '#{pane_pid}')")
  check "$how: program found" test -n "$pids"
  tmx kill-pane -t "$E2E_SESSION"
  for pid in $pids; do check "$how: the program ends with the pane" gone "$pid"; done
  check "$how: the edited item is on disk" grep -q "Kept when the pane closed" "$menu/LIST.TV"
  end_session
done

# The wrapper killed under the menu in an interactive shell: the shell takes the terminal back and
# the menu's reads fail. It keeps the item and leaves the normal screen with the cursor shown.
menu=$(new_menu_dir)
start_wrapper_in_shell "$menu" "shell: "
edit_first_item "Kept when the wrapper died"
wrapper=$(wrapper_pid)
pid=$(shown_menu "$wrapper")
check "shell: programs found" test -n "$wrapper" -a -n "$pid"
kill -KILL "$wrapper"
check "shell: the menu ends" gone "$pid"
check "shell: the edited item is on disk" grep -q "Kept when the wrapper died" "$menu/LIST.TV"
check "shell: normal screen" normal_screen
check "shell: cursor shown" cursor_shown
end_session

# Signals, sent to the menu running without the wrapper: each ends it with its own status after
# the list is kept and the terminal restored.
for sig in HUP TERM INT QUIT USR1 ALRM PIPE; do
  menu=$(new_menu_dir)
  start_in "$menu" "$BUILD_DIR/tavorin-menu"
  check "$sig: splash" wait_for "Press any key to continue"
  send Space
  check "$sig: list" wait_for " List "
  edit_first_item "Kept after SIG$sig"
  kill "-$sig" "$(menu_pid)"
  check "$sig: ends the program" wait_exit
  check "$sig: ended by the signal" test "$(exit_status)" = $((128 + $(kill -l "$sig")))
  check "$sig: the edited item is on disk" grep -q "Kept after SIG$sig" "$menu/LIST.TV"
  check "$sig: normal screen" normal_screen
  check "$sig: cooked mode" cooked
  end_session
done

# SIGTERM at the splash of a fresh start: the existing menu file stays exactly as it was.
cp "$menu/LIST.TV" "$E2E_TMP/before"
start_in "$menu" "$BUILD_DIR/tavorin-menu"
check "splash again" wait_for "Press any key to continue"
kill -TERM "$(menu_pid)"
check "SIGTERM ends the program" wait_exit
check "ended by SIGTERM" test "$(exit_status)" = 143
check "menu file untouched" cmp -s "$menu/LIST.TV" "$E2E_TMP/before"
finish
