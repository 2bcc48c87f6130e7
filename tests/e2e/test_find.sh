#!/usr/bin/env bash
# Find anywhere in a real terminal: Alt-F opens it, the words typed list the items of the whole
# tree with their paths, Enter goes to one three levels down, F3 opens it too, Esc puts the
# screen back, and letters typed in the list move the bar.
source "$(dirname "$0")/lib.sh" "$1"

menu=$(new_menu_dir)
"$BUILD_DIR/tavorin-data" build-menu "$(dirname "$0")/fixtures/find-menu.txt" "$menu" >/dev/null

# same_screen FILE: the screen (clock masked) is the one saved in FILE.
same_screen() { diff <(screen) "$1" >/dev/null; }

start_in "$menu" "$BUILD_DIR/tavorin-menu"
check "splash" wait_for "Press any key to continue"
send x
check "list shown" wait_for " List "

send M-f
check "Alt-F opens Find" wait_for " Find:"
send -l "unp"
check "what is found, best first" wait_for "Tools » Archives » Unpack a tar archive"
check "its path and the other one" row_has 19 "Games » Tetris unpacked"
check "the count" row_has 17 "2 items"
check "the chosen item's command" row_has 25 "tar xf archive.tar"
send Enter
check "Enter goes there" wait_gone " Find:"
check "three levels down: the titles" row_has 3 "Tools"
check "second title" row_has 4 "Archives"
check "the item chosen" row_has 5 "Unpack a tar archive"
check "its command" row_has 25 "tar xf archive.tar"

screen >"$E2E_TMP/before"
send F3
check "F3 opens Find" wait_for " Find:"
send -l "ch"
check "found from anywhere" wait_for "Games » Chess"
send Escape
check "Esc closes it" wait_gone " Find:"
check "the screen as it was" same_screen "$E2E_TMP/before"

send Escape Escape
check "back at the top" wait_for "Editor"
send -l "g"
check "a letter moves the bar" wait_for "Starts with: g"
check "to the item starting with it" row_has 3 "Games"

send M-q
check "QUIT" wait_exit
end_session
finish
