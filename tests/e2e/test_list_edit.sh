#!/usr/bin/env bash
# Reshaping menus through the wrapper: INSERT and EDIT, WRITE and READ into a sub-menu across a
# QUIT and a new start, DELETE refused by a sub-menu that holds items and allowed once it is empty,
# and MOVE of a sub-menu item that still opens its sub-menu.
source "$(dirname "$0")/lib.sh" "$1"

# rows_are FIRST TEXT...: the rows from FIRST on hold these texts, one a row ("" for a blank row).
rows_are() {
  local row=$1 text
  shift
  for text in "$@"; do
    if [ -z "$text" ]; then
      [ -z "$(screen_row "$row" | tr -d ' ')" ] || return 1
    else
      row_is "$row" "$text" || return 1
    fi
    row=$((row + 1))
  done
}

# at SLOT: the bar to a slot of the list from its first one.
at() {
  send Home
  local i
  for ((i = 1; i < $1; i++)); do send Down; done
}

menu="$E2E_TMP/menus"
cat >"$E2E_TMP/menu.txt" <<'MENU'
menu
item 1 Tools
item 2 Editor
  command vi
item 3 Notes
menu 1
item 1 Compiler
  command cc
menu 3
item 1 Letter
  command cat letter.txt
MENU
"$BUILD_DIR/tavorin-data" build-menu "$E2E_TMP/menu.txt" "$menu" >/dev/null

start_in "$E2E_TMP" "$BUILD_DIR/tavorin" "$menu"
check "splash" wait_for "Press any key to continue"
send Space
check "top menu" wait_for "Editor"

# Level 1: slot i is on row 4 + i.
send Down M-i
check "INSERT asks for the place" wait_for " Insert ─"
send Enter
check "then for the count" wait_for "Number of items:"
send 3 Enter
check "INSERT done" wait_gone "Number of items:"
check "Editor pushed down to slot 5" row_is 9 "Editor"
check "three blank items at 2-4" rows_are 6 "" "" ""
send M-e
check "EDIT" wait_for " Edit ─"
send Enter
check "EDIT form" wait_for "Description:"
send -l "Hello"
send Enter
check "EDIT done" wait_gone "Description:"
check "the new item filled" row_is 6 "Hello"

# WRITE slots 5-6 (Editor, Notes), then READ them into the Tools sub-menu.
send M-w
check "WRITE" wait_for " Write ─"
at 5
send Enter Down Enter
check "WRITE done" wait_gone " Write ─"
check "cut.tv holds two lines" test "$(wc -c <"$menu/cut.tv")" = 348
at 1
send Enter
check "Tools opened" wait_for "Compiler"
send M-r
check "READ" wait_for " Read ─"
send Enter
check "READ done" wait_gone " Read ─"
# Level 2: slot i is on row 5 + i.
check "Editor and Notes read in above Compiler" rows_are 6 Editor Notes Compiler

send M-q
check "QUIT" wait_exit
check "status 0" test "$(exit_status)" = 0
end_session

start_in "$E2E_TMP" "$BUILD_DIR/tavorin" "$menu"
check "splash again" wait_for "Press any key to continue"
send Space
check "resumed in Tools" wait_for "Compiler"
send M-r
check "READ after the restart" wait_for " Read ─"
send Enter
check "READ again done" wait_gone " Read ─"
check "the clipboard read twice" rows_are 6 Editor Notes Editor Notes Compiler

# DELETE Tools while its sub-menu holds items: refused, the bar on Tools.
send Escape
check "back at the top" wait_for "Hello"
at 1
send M-d
check "DELETE" wait_for " Delete ─"
send Enter Enter
check "DELETE asks to confirm" wait_for "a sub-menu must be empty"
send Enter
check "DELETE refused, saying how many items" wait_for "its sub-menu still holds 5 items"
check "the bar on Tools" row_is 3 "Tools"
check "Tools kept" row_is 5 "Tools"
check "its sub-menu kept" test -e "$menu/001/LIST.TV"
send Space
check "message gone" wait_gone "still holds 5 items"

# Empty the sub-menu, then DELETE Tools with its directory.
send Enter
check "Tools opened again" wait_for "Compiler"
send M-d
check "DELETE in Tools" wait_for " Delete ─"
send Home Enter End Enter
check "confirm in Tools" wait_for "Enter: delete the marked items"
send Enter
check "Tools emptied" wait_gone "Compiler"
send Escape
check "back at the top again" wait_for "Hello"
check "the empty sub-menu has no list file" test ! -e "$menu/001/LIST.TV"
at 1
send M-d
check "DELETE again" wait_for " Delete ─"
send Enter Enter
check "DELETE asks again" wait_for "Enter: delete the marked items"
send Enter
check "DELETE done" wait_gone " Delete ─"
check "Tools deleted" row_is 5 "Hello"
check "its directory removed" test ! -e "$menu/001"

# MOVE Notes (now slot 5) in front of slot 1 and open it.
send M-m
check "MOVE" wait_for " Move ─"
at 5
send Enter Enter
check "MOVE asks for the target" wait_for "Point at the item to move the block in front of"
at 1
send Enter
check "MOVE done" wait_gone " Move ─"
check "Notes moved to slot 1" row_is 5 "Notes"
at 1
send Enter
check "Notes still opens its sub-menu" wait_for "Letter"
check "under its title" row_is 3 "Notes"
send Escape
check "top once more" wait_for "Hello"
send M-q
check "QUIT at the end" wait_exit
check "status 0 at the end" test "$(exit_status)" = 0
finish
