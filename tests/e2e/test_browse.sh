#!/usr/bin/env bash
# Browses a small menu tree in a real terminal: the splash, paging, a sub-menu and back, help,
# the menu bar, and QUIT; then a second start resumes with the splash and quits with Alt-Q.
source "$(dirname "$0")/lib.sh" "$1"

menu=$(new_menu_dir)
"$BUILD_DIR/tavorin-data" build-menu "$(dirname "$0")/fixtures/browse-menu.txt" "$menu" >/dev/null

# cursor_at COL ROW: the terminal's cursor (hidden or not) is on that cell, 1-based.
cursor_at() { [ "$(tmx display -p -t "$E2E_SESSION" '#{cursor_x} #{cursor_y}')" = "$(($1 - 1)) $(($2 - 1))" ]; }
# The program runs under a shell that records its exit status in a file: tmux does not always
# report the status of a pane whose command has ended.
status_file="$E2E_TMP/status"
run_menu() {
  rm -f "$status_file"
  start_in "$menu" sh -c '"$1"; echo $? > "$2"' sh "$BUILD_DIR/tavorin-menu" "$status_file"
}
# exits_with STATUS
exits_with() {
  local i
  for ((i = 0; i < 200; i++)); do
    [ -s "$status_file" ] && break
    sleep 0.05
  done
  [ "$(cat "$status_file" 2>/dev/null)" = "$1" ]
}

run_menu
check "splash" wait_for "Press any key to continue"
check "banner" row_has 4 "█████████"
send x
check "list shown" wait_for " List "
check "title bar" row_has 1 "Tavorin"
check "menu bar" row_has 2 "INSERT  DELETE  MOVE  COPY  WRITE  READ  SET  JUMP  EDIT  UTILITY  QUIT"
check "first item" row_has 5 "Alpha"
check "preview of the selection" row_has 3 "Alpha"
check "only the down arrow" row_has 4 "↓"

check "the hidden cursor on the bar" wait_until cursor_at 2 5
send Down
check "bar moves down" wait_for "Tools"
check "preview follows" row_has 3 "Tools"
check "the hidden cursor follows the bar" wait_until cursor_at 2 6
send NPage
check "page down" wait_for "Entry 20"
check "both arrows" row_has 4 "↑↓"
send End
check "end: the last page, past the items" wait_gone "Entry"
check "only the up arrow" row_lacks 4 "↓"
check "up arrow" row_has 4 "↑"
send Home
check "home" wait_for "Alpha"

send Down Enter
check "sub-menu opened" wait_for "Hammer"
check "level title" row_has 3 "Tools"
check "sub-menu window one row lower" row_has 5 " List "
check "directory created" test -d "$menu/002"
send Escape
check "back in the top menu" wait_gone "Hammer"
check "window back on row 4" row_has 4 " List "
check "selection kept" row_has 3 "Tools"

send F1
check "help shows" wait_for " Help "
check "help text" row_has 18 "THE LIST"
send Escape
check "help closes" wait_gone " Help "

send F10
check "menu bar hint" wait_for "INSERT blank items"
check "the hidden cursor on INSERT" wait_until cursor_at 2 2
send Left
check "QUIT chosen" wait_for "QUIT; the next start resumes here."
check "the hidden cursor on QUIT" wait_until cursor_at 69 2
send Enter
check "program ends with status 0" exits_with 0
check "state saved" test -f "$menu/rtrn.tv"
check "list kept" test -f "$menu/LIST.TV"
end_session

run_menu
check "splash after QUIT" wait_for "Press any key to continue"
send x
check "resumed on the same item" wait_for " List "
check "resumed selection" row_has 3 "Tools"
check "state file taken" test ! -e "$menu/rtrn.tv"
send M-q
check "Alt-Q ends with status 0" exits_with 0
end_session

finish
