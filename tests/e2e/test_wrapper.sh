#!/usr/bin/env bash
# The wrapper in a real terminal: a launch runs the item's command and brings the menu back on the
# same item without the splash; QUIT ends the wrapper with status 0. A new default menu directory
# is created and seeded. Also the command line: --help, --version, a wrong option, a terminal that
# cannot show the menu.
source "$(dirname "$0")/lib.sh" "$1"

screen_lacks() { ! raw_screen | grep -qF -- "$1"; }

# Command line.
check "--help" bash -c "'$BUILD_DIR/tavorin' --help | grep -qF 'usage: tavorin [--locked] [--state-dir STATEDIR] [--no-mouse] [DIR]'"
check "--help names the search" bash -c "'$BUILD_DIR/tavorin' --help | grep -qF '../share/tavorin'"
check "--version" bash -c "'$BUILD_DIR/tavorin' --version | grep -qE '^tavorin [0-9]+\.[0-9]+'"
check "unknown option: status 2" bash -c "'$BUILD_DIR/tavorin' --bogus 2>/dev/null; test \$? = 2"
check "unknown option: usage on stderr" \
  bash -c "'$BUILD_DIR/tavorin' --bogus 2>&1 >/dev/null | grep -qF 'usage: tavorin'"
check "the usage lists -h" bash -c "'$BUILD_DIR/tavorin' --bogus 2>&1 | grep -qF -- '-h | --help'"
# A terminal that cannot show the menu is refused by the wrapper itself, before it makes anything.
check "TERM=dumb: the wrapper's refusal, status 1" bash -c \
  "out=\$(TERM=dumb '$BUILD_DIR/tavorin' '$E2E_TMP/never' 2>&1); test \$? = 1 &&
   grep -qxF 'tavorin: the terminal (TERM=dumb) cannot show a full-screen program' <<<\"\$out\" &&
   test ! -e '$E2E_TMP/never'"

# A launch and back.
menu="$E2E_TMP/menus"
cat >"$E2E_TMP/menu.txt" <<'MENU'
menu
item 1 First item
  command echo first > first.txt
item 2 Say hello
  command echo hello > out.txt
item 3 Wait for a key
  command echo paused > paused.txt
  pause Y
MENU
"$BUILD_DIR/tavorin-data" build-menu "$E2E_TMP/menu.txt" "$menu" >/dev/null

start_in "$E2E_TMP" "$BUILD_DIR/tavorin" "$menu"
check "splash on the first start" wait_for "Press any key to continue"
check "defaults seeded" test -f "$menu/color.tv" -a -f "$menu/help.tv"
send x
check "list shown" wait_for " List "
send Down
check "second item chosen" wait_for "echo hello > out.txt"
send Enter
check "item ran where tavorin was started" wait_file "$E2E_TMP/out.txt"
check "its output" wait_until file_is "$E2E_TMP/out.txt" hello
check "menu back" wait_for " List "
check "no splash after a launch" screen_lacks "Press any key to continue"
check "same item selected" row_has 3 "Say hello"
check "launch script gone" test ! -e "$menu/rcmd.bat"
check "other item not run" test ! -e "$E2E_TMP/first.txt"

# A pause shows its prompt after the command and waits for one key.
send Down
check "third item chosen" wait_for "echo paused > paused.txt"
send Enter
check "pause prompt" wait_for "strike a key"
check "its command ran first" test -f "$E2E_TMP/paused.txt"
sleep 0.3
check "still waiting" screen_lacks " List "
send x
check "menu back after the key" wait_for " List "
check "back on the third item" row_has 3 "Wait for a key"
send M-q
check "QUIT ends the wrapper" wait_exit
check "exit status 0" test "$(exit_status)" = 0
check "state saved for the next start" test -f "$menu/rtrn.tv"
end_session

# The default menu directory, new: created and given the starter menu.
start_in "$E2E_TMP" env XDG_DATA_HOME="$E2E_TMP/data" "$BUILD_DIR/tavorin"
check "default directory splash" wait_for "Press any key to continue"
send x
check "starter menu shown" wait_for " List "
check "default directory made" test -f "$E2E_TMP/data/tavorin/LIST.TV"
send M-q
check "QUIT again" wait_exit
check "exit status 0 again" test "$(exit_status)" = 0
end_session

finish
