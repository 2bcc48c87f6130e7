#!/usr/bin/env bash
# Resuming three levels down: a launch from level 3 (its command run where tavorin was started)
# comes back at level 3 with the titles of the levels above, in the sub-menu's directory, on the
# same item; QUIT and a new start resume there too, with the splash first.
source "$(dirname "$0")/lib.sh" "$1"

menu="$E2E_TMP/menus"
cat >"$E2E_TMP/menu.txt" <<'MENU'
menu
item 1 Projects
menu 1
item 1 Archive
menu 1.1
item 1 Old letters
item 2 Note where I am
  command pwd > where.txt
MENU
"$BUILD_DIR/tavorin-data" build-menu "$E2E_TMP/menu.txt" "$menu" >/dev/null

work="$E2E_TMP/work"
mkdir "$work"
start_in "$work" "$BUILD_DIR/tavorin" "$menu"
check "splash" wait_for "Press any key to continue"
send Space
check "top menu" wait_for "Projects"
send Enter
check "level 2" wait_for "Archive"
send Enter
check "level 3" wait_for "Old letters"
send Down
check "item chosen" wait_for "pwd > where.txt"
send Enter
check "item ran" wait_until test -s "$work/where.txt"
check "it ran where tavorin was started" wait_until file_is "$work/where.txt" "$work"
check "menu back" wait_for "Old letters"
check "title of level 1" row_has 3 "Projects"
check "title of level 2" row_has 4 "Archive"
check "same item selected" row_has 5 "Note where I am"
check "list window of level 3" row_has 6 " List "

send Escape
check "Esc goes up to level 2" wait_gone "Old letters"
check "level 2 again" row_has 4 "Archive"
send Enter
check "and down again" wait_for "Old letters"
send M-q
check "QUIT ends the wrapper" wait_exit
check "status 0" test "$(exit_status)" = 0
end_session

start_in "$E2E_TMP" "$BUILD_DIR/tavorin" "$menu"
check "splash after QUIT" wait_for "Press any key to continue"
send Space
check "resumed at level 3" wait_for "Old letters"
check "titles again" row_has 3 "Projects"
check "level 2 title again" row_has 4 "Archive"
send M-q
check "QUIT again" wait_exit
end_session

# The level-3 directory is moved away between runs: the start stops at level 2, says so, and Esc
# and QUIT afterwards keep every menu's list in its own directory.
mv "$menu/001/001" "$E2E_TMP/moved"
start_in "$E2E_TMP" "$BUILD_DIR/tavorin" "$menu"
check "splash before the walk" wait_for "Press any key to continue"
send Space
check "the missing directory is named" wait_for "001/001: the menu above it is shown."
check "by its POSIX path" shows_path "Cannot enter " "$menu/001/001" ": the menu above"
check "level 2 with its own list" row_has 4 "Archive"
check "level 1 title above it" row_has 3 "Projects"
send Space
send Escape
check "Esc goes up to level 1" wait_for "Enter: open/run"
check "the top menu" row_has 3 "Projects"
send Escape M-q
check "QUIT ends the wrapper" wait_exit
check "top list kept" grep -q "Projects" "$menu/LIST.TV"
check "level 2 list kept" grep -q "Archive" "$menu/001/LIST.TV"
check "moved list untouched" grep -q "Old letters" "$E2E_TMP/moved/LIST.TV"
check "no list outside the tree" test ! -e "$E2E_TMP/LIST.TV"
finish
