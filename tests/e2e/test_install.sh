#!/usr/bin/env bash
# The installed programs: cmake --install with DESTDIR and a prefix puts every file in its GNU
# directory, and the installed tavorin seeds a new menu directory from share/tavorin, finds
# tavorin-menu in libexec/tavorin, launches an item and ends on QUIT.
source "$(dirname "$0")/lib.sh" "$1"

stage="$E2E_TMP/stage"
prefix=/opt/tavorin
root="$stage$prefix"
DESTDIR="$stage" cmake --install "$BUILD_DIR" --prefix "$prefix" >/dev/null

for f in bin/tavorin bin/tavorin-data libexec/tavorin/tavorin-menu; do
  check "$f installed, executable" test -x "$root/$f"
done
for f in share/tavorin/color.tv share/tavorin/help.tv share/tavorin/starter/LIST.TV \
  share/tavorin/starter/001/LIST.TV share/tavorin/starter/edit.bat share/man/man1/tavorin.1.gz \
  share/man/man1/tavorin-data.1.gz share/man/man5/tavorin.5.gz share/doc/tavorin/copyright \
  share/doc/tavorin/changelog.gz; do
  check "$f installed" test -f "$root/$f"
done
check "the menu program is not on the PATH" test ! -e "$root/bin/tavorin-menu"
check "nothing outside the prefix" test "$(ls "$stage")" = opt
check "no lock file installed" test -z "$(find "$stage" -name .tavorin.lock)"

# A new menu directory, seeded from share/tavorin.
data="$E2E_TMP/data"
menu="$data/tavorin"
start_in "$E2E_TMP" env XDG_DATA_HOME="$data" "$root/bin/tavorin"
check "splash of a new directory" wait_for "Press any key to continue"
send x
check "starter menu shown" wait_for " List "
for f in color.tv help.tv; do
  check "$f seeded" cmp -s "$menu/$f" "$root/share/tavorin/$f"
done
check "starter menu seeded" cmp -s "$menu/001/LIST.TV" "$root/share/tavorin/starter/001/LIST.TV"
check "its batch file seeded" cmp -s "$menu/edit.bat" "$root/share/tavorin/starter/edit.bat"
send M-q
check "QUIT ends the installed wrapper" wait_exit
check "exit status 0" test "$(exit_status)" = 0
end_session

# A menu of our own through the installed data tool, then a launch and a QUIT.
cat >"$E2E_TMP/menu.txt" <<'MENU'
menu
item 1 Say where
  command echo installed > out.txt
MENU
check "installed tavorin-data builds over the tree with --force" \
  "$root/bin/tavorin-data" build-menu --force "$E2E_TMP/menu.txt" "$menu" 2>/dev/null
start_in "$E2E_TMP" "$root/bin/tavorin" "$menu"
check "a fresh start on the new tree" wait_for "Press any key to continue"
send x
check "the new list shown" wait_for "Say where"
send Enter
check "the item ran where tavorin was started" wait_file "$E2E_TMP/out.txt"
check "its output" wait_until file_is "$E2E_TMP/out.txt" installed
check "menu back" wait_for "Say where"
send M-q
check "QUIT after the launch" wait_exit
check "exit status 0 after the launch" test "$(exit_status)" = 0
end_session

finish
