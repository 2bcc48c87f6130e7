#!/usr/bin/env bash
# Where launched commands run, as a user meets it. Started from a directory of the user's own
# (reached through a symbolic link), an item without a directory runs there under that path, a
# batch file of the menu directory runs there too, and each finds the menu directory in
# TAVORIN_MENU_DIR; a new run of tavorin takes its own directory. When the user's directory is
# removed meanwhile, the command runs in the home directory.
source "$(dirname "$0")/lib.sh" "$1"

file_is() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }

menu="$E2E_TMP/menus"
cat >"$E2E_TMP/menu.txt" <<'MENU'
menu
item 1 Where am I
  command pwd > where.txt; env | grep ^TAVORIN_ > env.txt
item 2 A batch file
  command show.bat one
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

send Enter
check "the item ran where tavorin was started" wait_until file_is "$here/where.txt" "$here"
check "it had the menu directory, nothing else of the wrapper's" \
  file_is "$here/env.txt" "TAVORIN_MENU_DIR=$menu"
check "menu back" wait_for " List "

send Down Enter
check "the menu directory's batch file ran there too" \
  wait_until file_is "$here/batch.txt" "$here"$'\n'"one"
check "menu back after the batch file" wait_for " List "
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
check "second run: menu back at home" wait_for " List "
send M-q
check "second run: QUIT" wait_exit
end_session

finish
