#!/usr/bin/env bash
# One menu tree for many people, with real accounts: a tree root keeps (0755, three levels) used
# by two accounts at once. Each launches an item that writes who ran it and where into their
# home, resumes after the launch and after QUIT, sets a bookmark and jumps back to it, finds an
# item, and meets the commands that would change the tree dimmed and refused; their files lie in
# their own state directories, and the tree's bytes stay as they were. Root changes the tree while
# a reader is in it (under the tree's lock, which no reader holds): the reader sees it when it next
# enters the menu and when it next starts. The accounts are made here and removed again, so this
# needs root (as CI runs); run as anyone else it says it is skipped.
source "$(dirname "$0")/lib.sh" "$1"

users=("tvs$$a" "tvs$$b")
# Their homes and the tree lie in base; the programs in base/bin.
need_accounts shared "${users[@]}"
for u in "${users[@]}"; do
  useradd -m -d "$base/home-$u" -s /bin/sh "$u"
  su "$u" -c "mkdir '$base/home-$u/work'"
done

# The tree, as an administrator builds it.
tree="$base/menus"
menu_text() {  # menu_text DEEP-ITEM-NAME
  cat <<MENU
menu
item 1 Who and where
  command id -un > ~/ran.txt; pwd >> ~/ran.txt
item 2 Tools
menu 2
item 1 Deeper
item 2 Tool two
  command true
menu 2.1
item 1 $1
  command true
item 2 Also deep
  command true
MENU
}
menu_text "Deep one" >"$E2E_TMP/menu.txt"
install -d -m 0755 "$tree"
"$base/bin/tavorin-data" build-menu "$E2E_TMP/menu.txt" "$tree" >/dev/null
cp "$base/bin/color.tv" "$tree/"  # no help.tv: each reader gets the default one
chmod -R a+rX,go-w "$tree"
# Every name in the tree with its owner and mode, and every file's checksum.
tree_sums() {
  (cd "$tree" && find . -printf '%p %u %m\n' | sort && find . -type f -print0 | sort -z |
    xargs -0 sha256sum)
}
tree_sums >"$E2E_TMP/tree.before"

# reader N: runs tavorin as account N (0 or 1) in session rN, started in its work directory.
reader() {
  local u=${users[$1]}
  rm -f "$E2E_TMP/status$1"
  tmx new-session -d -s "r$1" -x 80 -y 25 \
    "su - $u -c 'cd $base/home-$u/work && env TERM=xterm-256color LANG=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 $base/bin/tavorin $tree'; echo \$? > $E2E_TMP/status$1; sleep 3600"
}
as() { E2E_SESSION=r$1; }  # the checks that follow look at reader N's terminal
reader_ended() { [ -s "$E2E_TMP/status$1" ]; }  # reader N has ended
state_of() {  # state_of N: reader N's state directory for the tree
  echo "$base/home-${users[$1]}/.local/state/tavorin/trees/$(sed 's|%|%25|g; s|/|%2F|g' <<<"$tree")"
}

# Both readers start at once and see the tree as shared.
reader 0
reader 1
for n in 0 1; do
  as $n
  check "$n: splash" wait_for "Press any key to continue"
  send Space
  check "$n: the tree is shared, root's" wait_for " Shared menu tree of root "
done

# Each launches an item: it runs as that account, where it was started.
for n in 0 1; do
  as $n
  u=${users[$n]}
  send Enter
  check "$n: the item ran" wait_until test -s "$base/home-$u/ran.txt"
  check "$n: as $u, in its work directory" \
    wait_until file_is "$base/home-$u/ran.txt" "$u"$'\n'"$base/home-$u/work"
  check "$n: back on the item after the launch" wait_for "id -un > ~/ran.txt"
  check "$n: no splash after a launch" test -z "$(screen | grep -F 'Press any key')"
done

# The commands that change the tree are refused, saying why; F1 explains.
as 0
send M-i
check "INSERT is off" wait_for "INSERT is off: the menus are root's, shared with you."
send F1
check "F1 explains" wait_for "SHARED AND LOCKED MENUS"
send Escape
check "help closed" wait_gone "SHARED AND LOCKED MENUS"

# Each goes two levels down, bookmarks an item, goes back up and jumps to it.
for n in 0 1; do
  as $n
  send Down Enter
  check "$n: level 2" wait_for "Deeper"
  send Enter
  check "$n: level 3" wait_for "Also deep"
  send Down M-s Enter
  check "$n: SET asks for a number" wait_for "Number:"
  send -l "$((n + 5))"
  send Enter
  check "$n: bookmark stored" wait_until test -s "$(state_of $n)/bookmark.tv"
  send Escape Escape
  check "$n: back at the top" wait_gone "Also deep"
  send M-j
  check "$n: JUMP asks for a number" wait_for "Number:"
  send -l "$((n + 5))"
  send Enter
  check "$n: the jump is back at level 3" wait_for "Also deep"
  check "$n: on the bookmarked item" row_has 5 "Also deep"
done

# Find reads the shared tree like one's own.
as 1
send M-f
check "Find opens" wait_for " Find:"
send -l "deep one"
check "Find finds the item" wait_for "Tools » Deeper » Deep one"
send Escape
check "Find closed" wait_gone " Find:"

# Each quits and resumes where it was.
for n in 0 1; do
  as $n
  send M-q
  check "$n: QUIT ends tavorin" wait_until reader_ended $n
  check "$n: status 0" test "$(cat "$E2E_TMP/status$n")" = 0
  tmx kill-session -t "r$n"
  reader $n
  check "$n: splash after QUIT" wait_for "Press any key to continue"
  send Space
  check "$n: resumed at level 3" wait_for "Also deep"
  check "$n: the titles above" row_has 3 "Tools"
done

for n in 0 1; do
  state=$(state_of $n)
  check "$n: its state directory is its own, 0700" \
    test "$(stat -c '%U %a' "$state")" = "${users[$n]} 700"
  check "$n: its bookmarks there" test -s "$state/bookmark.tv"
  check "$n: the default help lent to it there" cmp -s "$state/help.tv" "$base/bin/help.tv"
done
check "the tree's bytes are as they were" cmp -s <(tree_sums) "$E2E_TMP/tree.before"

# Root changes the menu reader 0 is in, under the tree's lock: no reader holds it.
menu_text "Deep one, changed" >"$E2E_TMP/menu.txt"
check "root changes the tree while readers are in it" \
  "$base/bin/tavorin-data" build-menu --force "$E2E_TMP/menu.txt" "$tree"
as 0
check "not before the menu is entered again" row_is 7 "Deep one"
send Escape
check "up a level" wait_gone "Also deep"
send Enter
check "the change is seen at the next entry" wait_for "Deep one, changed"
send Down
check "the bar on the second item" wait_until row_has 5 "Also deep"
send M-q
check "QUIT once more" wait_until reader_ended 0
tmx kill-session -t r0
menu_text "Deep one, changed again" >"$E2E_TMP/menu.txt"
"$base/bin/tavorin-data" build-menu --force "$E2E_TMP/menu.txt" "$tree"
tree_sums >"$E2E_TMP/tree.changed"
reader 0
check "splash of the next start" wait_for "Press any key to continue"
send Space
check "the change is seen at the next resume" wait_for "Deep one, changed again"
check "the bar still on the item it was on" row_has 5 "Also deep"
send M-q
check "the last QUIT" wait_until reader_ended 0
as 1
send M-q
check "the other reader quits too" wait_until reader_ended 1
check "the tree's bytes are as root left them" cmp -s <(tree_sums) "$E2E_TMP/tree.changed"
finish
