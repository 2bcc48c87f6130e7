#!/usr/bin/env bash
# The guards of a menu directory with the real programs. A directory others can write to is
# refused by the wrapper and by the menu program, before the terminal is touched. While a run of
# tavorin uses a menu directory (its menu showing, or a launched command running), a second run is
# refused, by the wrapper and by the menu program alone; the lock goes with the processes that
# held it, however they end (the menu ends with its wrapper). Another account's files in the tree
# are test_accounts.sh's.
source "$(dirname "$0")/lib.sh" "$1"

# run_alone DIR PROGRAM...: runs PROGRAM in DIR without a terminal; its output and status.
run_alone() {
  local dir=$1
  shift
  status=0
  out=$(cd "$dir" && "$@" 2>&1 </dev/null) || status=$?
}
has() { grep -qF -- "$2" <<<"$1"; }

shared=$(new_menu_dir)
chmod 0777 "$shared"
run_alone "$E2E_TMP" "$BUILD_DIR/tavorin" "$shared"
check "writable by others: wrapper status 1" test "$status" = 1
check "the directory and its mode named" has "$out" "$shared (owner $(id -un), mode 0777)"
check "the fix named" has "$out" "chmod go-w $shared"
check "nothing seeded there" test ! -e "$shared/LIST.TV"
run_alone "$shared" "$BUILD_DIR/tavorin-menu"
check "writable by others: menu status 1" test "$status" = 1
check "the menu says the same" has "$out" "tavorin-menu: the menu directory $shared"

menu="$E2E_TMP/menus"
cat >"$E2E_TMP/menu.txt" <<'MENU'
menu
item 1 Wait for a key
  command echo ran > ran.txt
  pause Y
MENU
"$BUILD_DIR/tavorin-data" build-menu "$E2E_TMP/menu.txt" "$menu" >/dev/null

second_is_refused() {
  run_alone "$E2E_TMP" "$BUILD_DIR/tavorin" "$menu"
  [ "$status" = 1 ] && has "$out" "tavorin: the menu directory $menu is in use" || return 1
  run_alone "$menu" "$BUILD_DIR/tavorin-menu"
  [ "$status" = 1 ] && has "$out" "tavorin-menu: the menu directory $menu is in use"
}

start_in "$E2E_TMP" "$BUILD_DIR/tavorin" "$menu"
check "first run" wait_for "Press any key to continue"
send x
check "its list" wait_for " List "
check "second run refused while the menu shows" second_is_refused
send Enter
check "launched command waits" wait_for "strike a key"
check "second run refused while a command runs" second_is_refused
send x
check "menu back" wait_for " List "
check "the second runs left its state alone" test ! -e "$menu/rtrn.tv"
send M-q
check "first run quits" wait_exit
end_session

# After a QUIT the next start shows the splash first.
start_in "$E2E_TMP" "$BUILD_DIR/tavorin" "$menu"
check "a run after the first ended" wait_for "Press any key to continue"
send x
check "its list too" wait_for " List "
wrapper_process=$(wrapper_pid)
menu_process=$(shown_menu "$wrapper_process")
kill -KILL "$wrapper_process"
# The menu ends when its wrapper is gone, and the lock goes with it.
check "the menu ends with its wrapper" wait_until ended "$menu_process"
end_session
start_in "$E2E_TMP" "$BUILD_DIR/tavorin" "$menu"
check "the lock went with the killed processes" wait_for "Press any key to continue"
send x
check "its list again" wait_for " List "
send M-q
check "and that run quits" wait_exit
end_session

finish
