#!/usr/bin/env bash
# Bookmarks across restarts: SET 5 three levels down, QUIT, start again elsewhere in the tree,
# JUMP 5 lands on the same item under its titles; a launch from there comes back there; the
# bookmark list (F2, for terminals without Alt keys) erases it.
source "$(dirname "$0")/lib.sh" "$1"

record5_is() { # DEPTH N1 N2 N3 TITLE: record 5 of bookmark.tv
  local want
  want=$(printf '%08x' "$1" "$2" "$3" "$4" | sed 's/\(..\)\(..\)\(..\)\(..\)/\4\3\2\1/g')
  [ "$(od -An -v -tx1 -j 488 -N 16 "$menu/bookmark.tv" | tr -d ' \n')" = "$want" ] &&
    [ "$(dd if="$menu/bookmark.tv" bs=1 skip=532 count=78 2>/dev/null | sed 's/ *$//')" = "$5" ]
}
record5_empty() {
  [ "$(od -An -v -tx1 -j 488 -N 44 "$menu/bookmark.tv" | tr -d ' \n' | tr -d 0)" = "" ]
}

menu="$E2E_TMP/menus"
cat >"$E2E_TMP/menu.txt" <<'MENU'
menu
item 1 Projects
item 2 Games
menu 1
item 1 Archive
menu 1.1
item 1 Old letters
item 2 Note where I am
  command pwd > where.txt
menu 2
item 1 Chess
MENU
"$BUILD_DIR/tavorin-data" build-menu "$E2E_TMP/menu.txt" "$menu" >/dev/null

start_in "$E2E_TMP" "$BUILD_DIR/tavorin" "$menu"
check "splash" wait_for "Press any key to continue"
send Space
check "top menu" wait_for "Projects"
send Enter
check "level 2" wait_for "Archive"
send Enter
check "level 3" wait_for "Old letters"
send Down
check "item chosen" wait_for "pwd > where.txt"
send M-s
check "SET points" wait_for "Set: point at the item"
send Enter
check "SET asks the number" wait_for "Number:"
send 5 Enter
check "SET done" wait_gone "Number:"
check "bookmark.tv is whole" test "$(stat -c %s "$menu/bookmark.tv")" = 12078
check "record 5 holds the chain and the item" record5_is 3 1 1 2 "Note where I am"
send M-q
check "QUIT" wait_exit
end_session

start_in "$E2E_TMP" "$BUILD_DIR/tavorin" "$menu"
check "splash again" wait_for "Press any key to continue"
send Space
check "resumed at level 3" wait_for "Old letters"
send Escape
check "level 2" wait_gone "Old letters"
send Escape
check "top menu" wait_gone "Archive"
send Down Enter
check "into Games" wait_for "Chess"
send M-j
check "JUMP asks the number" wait_for "Number:"
send 5 Enter
check "JUMP lands at level 3" wait_for "Old letters"
check "title of level 1" row_has 3 "Projects"
check "title of level 2" row_has 4 "Archive"
check "the item is selected" row_has 5 "Note where I am"
check "its command shown" row_has 25 "pwd > where.txt"

send Enter
check "item ran" wait_until test -s "$E2E_TMP/where.txt"
check "menu back at level 3" wait_for "Old letters"
check "same item selected" row_has 5 "Note where I am"

send M-j
check "JUMP again" wait_for "Number:"
send F2
check "the list opens with F2" wait_for " 5 Note where I am"
check "caption" row_has 17 " Jump "
send C-d
check "Ctrl-D takes it out" wait_gone " 5 Note where I am"
send Enter
check "list closed" wait_gone " Jump "
check "bookmark erased" record5_empty
check "file still whole" test "$(stat -c %s "$menu/bookmark.tv")" = 12078
send M-q
check "QUIT ends the wrapper" wait_exit
check "status 0" test "$(exit_status)" = 0
finish
