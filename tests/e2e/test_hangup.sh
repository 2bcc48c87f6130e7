#!/usr/bin/env bash
# Closing the terminal (SIGHUP) or SIGTERM while the menu waits for a key keeps what the user has
# saved in the current menu; at the splash, before any menu is loaded, nothing is written.
source "$(dirname "$0")/lib.sh" "$1"

menu=$(new_menu_dir)
start_in "$menu" "$BUILD_DIR/tavorin-menu"
check "splash" wait_for "Press any key to continue"
send Space
check "list" wait_for " List "
send M-e
check "item editor" wait_for " Edit "
send Enter
check "form" wait_for "Description:"
send -l "Kept after the hang-up"
send Enter
check "form closed" wait_gone "Description:"
pid=$(menu_pid)
check "program found" test -n "$pid"
kill -HUP "$pid"
check "hang-up ends the program" wait_exit
check "ended by the hang-up" test "$(exit_status)" = 129
check "the edited item is on disk" grep -q "Kept after the hang-up" "$menu/LIST.TV"
end_session

# SIGTERM at the splash of a fresh start: the existing menu file stays exactly as it was.
cp "$menu/LIST.TV" "$E2E_TMP/before"
start_in "$menu" "$BUILD_DIR/tavorin-menu"
check "splash again" wait_for "Press any key to continue"
kill -TERM "$(menu_pid)"
check "SIGTERM ends the program" wait_exit
check "ended by SIGTERM" test "$(exit_status)" = 143
check "menu file untouched" cmp -s "$menu/LIST.TV" "$E2E_TMP/before"
finish
