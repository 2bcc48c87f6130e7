#!/usr/bin/env bash
# The program inside GNU screen (itself in tmux): Esc leaves a sub-menu at once, every time, with
# no further key. Screen holds a lone Esc back while a program has mouse reports turned on, so the
# program leaves the mouse off there; with TAVORIN_MOUSE=0 outside screen nothing changes.
source "$(dirname "$0")/lib.sh" "$1"

menu=$(new_menu_dir)
"$BUILD_DIR/tavorin-data" build-menu "$(dirname "$0")/fixtures/browse-menu.txt" "$menu" >/dev/null
screen_dir="$E2E_TMP/screen"
mkdir -m 700 "$screen_dir"

at_top() { screen_row 4 | grep -qF " List "; }
in_tools() { screen_row 3 | grep -qF "Tools" && screen_row 4 | grep -qF "Hammer"; }

start_in "$menu" env SCREENDIR="$screen_dir" screen -c /dev/null -S tavorin-e2e \
  "$BUILD_DIR/tavorin-menu"
check "splash inside screen" wait_for "Press any key to continue"
send x
check "list shown" wait_for " List "
for round in 1 2 3 4; do
  send Home Down Enter
  check "round $round: in the sub-menu" wait_until in_tools
  send Escape
  check "round $round: Esc alone goes back up" wait_until at_top
done
send M-q
check "QUIT ends the program" wait_gone " List "
end_session

finish
