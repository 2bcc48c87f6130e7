#!/usr/bin/env bash
# Where launched commands run and how they ended, as a user meets it. Started from a directory of
# the user's own (reached through a symbolic link), an item without a directory runs there under
# that path, a batch file of the menu directory runs there too, and each finds the menu directory
# in TAVORIN_MENU_DIR; a new run of tavorin takes its own directory. A command that fails brings
# the menu back with the message row naming it and its status (exit status, not found, ended by a
# signal) until a key; with Pause Y the pause prompt says it instead; an interrupt typed with
# Ctrl-C is left unsaid. When the user's directory is removed meanwhile, the command runs in the
# home directory and the menu says so.
source "$(dirname "$0")/lib.sh" "$1"

menu="$E2E_TMP/menus"
cat >"$E2E_TMP/menu.txt" <<'MENU'
menu
item 1 Where am I
  command pwd > where.txt; env | grep ^TAVORIN_ > env.txt
item 2 A batch file
  command show.bat one
item 3 Exit with 3
  command sh -c 'exit 3'
item 4 A missing program
  command nosuchcmd
item 5 Exit with 3, then pause
  command sh -c 'exit 3'
  pause Y
item 6 Sleep
  command sleep 300
item 7 Terminated
  command sh -c 'kill -TERM $$'
MENU
"$BUILD_DIR/tavorin-data" build-menu "$E2E_TMP/menu.txt" "$menu" >/dev/null
printf '@echo off\r\npwd > batch.txt\r\necho "$1" >> batch.txt\r\n' >"$menu/show.bat"
mkdir "$E2E_TMP/work"
ln -s work "$E2E_TMP/here"
here="$E2E_TMP/here"

start_in "$here" "$BUILD_DIR/tavorin" "$menu"
check "splash" wait_for "Press any key to continue"
send Space
check "list" wait_for " List "
wrapper=$(wrapper_pid)

send Enter
check "the item ran where tavorin was started" wait_until file_is "$here/where.txt" "$here"
check "it had the menu directory, nothing else of the wrapper's" \
  file_is "$here/env.txt" "TAVORIN_MENU_DIR=$menu"
check "menu back" wait_for " List "
check "nothing to tell after a command that worked" row_lacks 24 "Press a key"

send Down Enter
check "the menu directory's batch file ran there too" \
  wait_until file_is "$here/batch.txt" "$here"$'\n'"one"
check "menu back after the batch file" wait_for " List "

send Down Enter
check "a failed command is named with its status" \
  wait_for "sh -c 'exit 3': exit status 3. Press a key."
check "on the message row" row_has 24 "sh -c 'exit 3': exit status 3."
check "over the list" row_has 5 "Where am I"
send x
check "a key takes it away" wait_gone "exit status 3"

send Down Enter
check "a program that is not found" wait_for "nosuchcmd: not found. Press a key."
send x
check "not found: gone after a key" wait_gone "not found"

send Down Enter
check "with Pause Y the prompt says how it ended" \
  wait_for "sh -c 'exit 3': exit status 3; strike a key"
send x
check "menu back after the pause" wait_for " List "
check "and does not say it again" row_lacks 24 "exit status"

send Down Enter
sleeper() { [ -n "$(pgrep -P "$wrapper" -x sleep)" ]; }
check "sleep runs" wait_until sleeper
send C-c
check "Ctrl-C ends it and the menu is back" wait_for " List "
check "the interrupt typed is left unsaid" row_lacks 24 "SIGINT"

send Down Enter
check "a command ended by a signal" \
  wait_for "sh -c 'kill -TERM \$\$': ended by SIGTERM. Press a key."
send x Escape
send M-q
check "QUIT" wait_exit
check "exit status 0" test "$(exit_status)" = 0
end_session

# A new run from another directory takes that one; once it is removed, the home directory.
gone="$E2E_TMP/gone"
home="$E2E_TMP/home"
mkdir "$gone" "$home"
start_in "$gone" env HOME="$home" "$BUILD_DIR/tavorin" "$menu"
check "second run: splash" wait_for "Press any key to continue"
send Space
check "second run: list" wait_for " List "
send Home Enter
check "a new run takes its own directory" wait_until file_is "$gone/where.txt" "$gone"
check "second run: menu back" wait_for " List "
rm -r "$gone"
send Enter
check "the directory removed: the command ran at home" wait_until file_is "$home/where.txt" "$home"
check "and the menu says so" wait_for "The command runs in $home: cannot enter"
send x
send M-q
check "second run: QUIT" wait_exit
end_session

finish
