#!/usr/bin/env bash
# Ways the menu is ended from outside while it waits for a key: the terminal closed (the pane
# killed, with and without the wrapper), the wrapper killed under it, and the signals whose default
# action ends a process, the fault signals among them when another process sends them. Each keeps
# what the user saved in the current menu and the place (rtrn.tv), so that the next start resumes
# there with the clipboard as it was, and leaves the terminal on its normal screen in its normal
# mode where it is still there. At the splash, before any menu is loaded, nothing is written.
source "$(dirname "$0")/lib.sh" "$1"

cursor_shown() { [ "$(tmx display -p -t "$E2E_SESSION" '#{cursor_flag}')" = 1 ]; }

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
  for pid in $pids; do
    check "$how: the program ends with the pane" wait_until -t 10 ended "$pid"
  done
  check "$how: the edited item is on disk" grep -q "Kept when the pane closed" "$menu/LIST.TV"
  check "$how: the place is kept" test -s "$menu/rtrn.tv"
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
check "shell: the menu ends" wait_until -t 10 ended "$pid"
check "shell: the edited item is on disk" grep -q "Kept when the wrapper died" "$menu/LIST.TV"
check "shell: normal screen" normal_screen
check "shell: cursor shown" cursor_shown
check "shell: cooked mode" wait_until cooked
end_session

# The wrapper killed under the menu where no job control takes the terminal back (the pane's own
# shell runs it): the menu learns its parent is gone, keeps the item and the place, puts the
# terminal back in its normal mode and ends, leaving no menu process.
menu=$(new_menu_dir)
start_in "$menu" "$BUILD_DIR/tavorin" "$menu"
check "no job control: splash" wait_for "Press any key to continue"
send Space
check "no job control: list" wait_for " List "
edit_first_item "Kept when the wrapper was killed"
wrapper=$(wrapper_pid)
pid=$(shown_menu "$wrapper")
check "no job control: programs found" test -n "$wrapper" -a -n "$pid"
kill -KILL "$wrapper"
check "no job control: the menu ends" wait_until -t 10 ended "$pid"
check "no job control: cooked mode" cooked
check "no job control: normal screen" normal_screen
check "no job control: the edited item is on disk" \
  grep -q "Kept when the wrapper was killed" "$menu/LIST.TV"
check "no job control: the place is kept" test -s "$menu/rtrn.tv"
end_session

# Signals, sent to the menu running without the wrapper: each ends it with its own status after
# the list and the place are kept and the terminal restored.
for sig in HUP TERM INT QUIT USR1 ALRM PIPE ABRT SEGV BUS FPE ILL TRAP SYS; do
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
  check "$sig: the place is kept" test -s "$menu/rtrn.tv"
  check "$sig: normal screen" normal_screen
  check "$sig: cooked mode" cooked
  end_session
done

# A hang-up in a sub-menu after a WRITE: the next start is in that sub-menu on the same item, and
# READ inserts the items written.
menu=$(new_menu_dir)
cat >"$E2E_TMP/menu.txt" <<'MENU'
menu
item 1 Tools
menu 1
item 1 Alpha
  command echo alpha
item 2 Beta
  command echo beta
item 3 Gamma
  command echo gamma
MENU
"$BUILD_DIR/tavorin-data" build-menu "$E2E_TMP/menu.txt" "$menu" >/dev/null
list_row() { screen_row $((5 + $1)) | grep -qF -- "$2"; }  # item row N of the sub-menu
start_in "$menu" "$BUILD_DIR/tavorin" "$menu"
check "HUP in a sub-menu: splash" wait_for "Press any key to continue"
send Space
check "HUP in a sub-menu: list" wait_for " List "
send Enter
check "the sub-menu" wait_for "echo alpha"
send M-w
check "WRITE" wait_for " Write "
send Enter
send Down
send Enter
check "WRITE done" wait_gone " Write "
send Down
check "on the third item" wait_for "echo gamma"
kill -HUP "$(shown_menu "$(wrapper_pid)")"
check "HUP ends the run" wait_exit
end_session
start_in "$menu" "$BUILD_DIR/tavorin" "$menu"
check "next start: splash" wait_for "Press any key to continue"
send Space
check "next start: in the sub-menu" wait_for " List "
check "under its title" row_has 3 "Tools"
check "on the same item" wait_for "echo gamma"
send M-r
check "READ" wait_for " Read "
send Enter
check "READ inserts the two" wait_until list_row 5 "Gamma"
check "first of them" list_row 3 "Alpha"
check "second of them" list_row 4 "Beta"
send M-q
check "QUIT" wait_exit
end_session

# SIGTERM at the splash of a fresh start: the existing menu file stays exactly as it was, and no
# place is written.
rm -f "$menu/rtrn.tv"
cp "$menu/LIST.TV" "$E2E_TMP/before"
start_in "$menu" "$BUILD_DIR/tavorin-menu"
check "splash again" wait_for "Press any key to continue"
kill -TERM "$(menu_pid)"
check "SIGTERM ends the program" wait_exit
check "ended by SIGTERM" test "$(exit_status)" = 143
check "menu file untouched" cmp -s "$menu/LIST.TV" "$E2E_TMP/before"
check "no place written" test ! -e "$menu/rtrn.tv"
finish
