#!/usr/bin/env bash
# Files of another account inside the user's own menu tree, with real accounts: a LIST.TV of
# someone else's (a tar unpacked as root) is refused by its path, owner and mode, and its items
# never run; Find leaves it out and counts it; a batch file of someone else's, or one of the
# user's that a shared group may write to, is not run by the wrapper; the menu refuses to start
# on a help.tv of someone else's. The accounts are made here and removed again, so this needs
# root (as CI runs); run as anyone else it says it is skipped.
source "$(dirname "$0")/lib.sh" "$1"

user="tvu$$a"
other="tvu$$b"
# The tree lies in base, where both accounts can reach it.
need_accounts accounts "$user" "$other"
useradd -M -d "$base" -s /bin/sh "$user"
useradd -M -d "$base" -s /bin/sh "$other"

menu="$base/menus"
cat >"$E2E_TMP/menu.txt" <<MENU
menu
item 1 Unpacked from their archive
item 2 Their batch file
  command theirs.bat
  pause Y
item 3 Batch file a shared group may write
  command shared.bat
  pause Y
menu 1
item 1 Planted item
  command touch $base/planted
MENU
"$BUILD_DIR/tavorin-data" build-menu "$E2E_TMP/menu.txt" "$menu" >/dev/null
cp "$BUILD_DIR/color.tv" "$BUILD_DIR/help.tv" "$menu/"
printf 'touch %s/theirs-ran\r\n' "$base" >"$menu/theirs.bat"
printf 'touch %s/shared-ran\r\n' "$base" >"$menu/shared.bat"
chown -R "$user:$user" "$menu"
chmod -R go-w "$menu"
chown "$other:$other" "$menu/001/LIST.TV" "$menu/theirs.bat"
chgrp "$other" "$menu/shared.bat"
chmod 0664 "$menu/shared.bat"
cp "$menu/001/LIST.TV" "$E2E_TMP/theirs.list"

# as_user COMMAND: runs COMMAND as the user in a login shell, in a new 80 x 25 session.
as_user() {
  rm -f "$E2E_TMP/status"
  local env="TERM=xterm-256color LANG=C.UTF-8 ASAN_OPTIONS=detect_leaks=0"
  tmx new-session -d -s "$E2E_SESSION" -x 80 -y 25 \
    "su - $user -c 'cd $menu && env $env $1'; echo \$? > $E2E_TMP/status; sleep 3600"
}
has() { screen | grep -qF -- "$1"; }
lacks() { ! has "$1"; }
joined_has() { joined_screen | grep -qF -- "$1"; }
owner_of() { stat -c %U "$1"; }

as_user "$base/bin/tavorin $menu"
check "splash" wait_for "Press any key to continue"
send Space
check "list" wait_for " List "

send M-f
check "Find opens" wait_for " Find "
send -l "planted"
check "their list left out and counted" wait_for "0 items - 1 menu not read"
check "nothing of it found" lacks "Planted item"
send Escape
check "Find closed" wait_gone " Find "

send Enter
check "their list refused" wait_for " belongs to $other (0644): copy it to own it"
check "by its path" shows_path "Not read: " "$menu/001/LIST.TV" " belongs to $other"
send Space
check "the refusal taken in" wait_gone " belongs to $other"
send Enter  # on the empty list: nothing to run
send Escape
check "back in the top menu" wait_for "Their batch file"

send Down
send Enter
check "their batch file not run" wait_until joined_has "cannot run batch file $menu/theirs.bat"
check "its owner and mode named" joined_has "theirs.bat: owner $other, mode 0644: not yours; check it"
check "the pause after it" wait_for "strike a key"
send Space
check "menu again" wait_for " List "

send Down
send Enter
check "a shared group's batch file not run" wait_until joined_has "cannot run batch file $menu/shared.bat"
check "the fix named" joined_has "shared.bat: owner $user, mode 0664: others may write to it; chmod go-w it"
send Space
check "menu once more" wait_for " List "
send M-q
check "QUIT" wait_exit
check "ended well" test "$(exit_status)" = 0
end_session

check "the planted item never ran" test ! -e "$base/planted"
check "their batch file never ran" test ! -e "$base/theirs-ran"
check "the shared batch file never ran" test ! -e "$base/shared-ran"
check "their list left as it was" cmp -s "$menu/001/LIST.TV" "$E2E_TMP/theirs.list"
check "and theirs still" test "$(owner_of "$menu/001/LIST.TV")" = "$other"

# A help.tv of someone else's: the menu does not start, and says why.
chown "$other:$other" "$menu/help.tv"
as_user "$base/bin/tavorin-menu"
check "the menu ends" wait_exit
check "with a failure" test "$(exit_status)" != 0
check "naming help.tv, its owner and mode" joined_has "$menu/help.tv: owner $other, mode 0644"
end_session
finish
