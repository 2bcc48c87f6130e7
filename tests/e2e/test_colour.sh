#!/usr/bin/env bash
# Restyling through the wrapper on each kind of terminal (16 colours, 24-bit, NO_COLOR): UTILITY,
# the colour scheme editor, one step Right on "List items and command row", Enter. The list takes
# the new colour at once, keeps it after a launch and after QUIT and a new start, and color.tv
# differs from the shipped one in that one value only.
source "$(dirname "$0")/lib.sh" "$1"

cat >"$E2E_TMP/menu.txt" <<'MENU'
menu
item 1 First item
item 2 Write a file
  command echo ran > ran.txt
item 3 Third item
MENU

# style_of ROW TEXT: the escape sequences the pane holds on ROW before TEXT.
style_of() { tmx capture-pane -p -e -t "$E2E_SESSION" | sed -n "${1}p" | sed "s/$2.*//"; }
# Row 7 holds item 3, which is never selected.
item_style() { style_of 7 "Third item"; }
has_style() { item_style | grep -qE -- "$1"; }
lacks_style() { ! grep -qE -- "$1" <<<"$2"; }

# run_kind NAME ENV STYLE DUMPED: ENV the arguments of env(1) for the run, STYLE a pattern of the
# new look of the list items, DUMPED the changed line of the dump.
run_kind() {
  local name=$1 env=$2 style=$3 dumped=$4
  local menu="$E2E_TMP/menus-$name" work="$E2E_TMP/work-$name"
  "$BUILD_DIR/tavorin-data" build-menu "$E2E_TMP/menu.txt" "$menu" >/dev/null
  mkdir "$work"
  # shellcheck disable=SC2086 # env holds separate assignments and -u options
  start_in "$work" env $env "$BUILD_DIR/tavorin" "$menu"
  check "$name: splash" wait_for "Press any key to continue"
  send Space
  check "$name: list" wait_for "Third item"
  local before
  before=$(item_style)
  check "$name: not yet in the new style" lacks_style "$style" "$before"

  send M-u
  check "$name: UTILITY" wait_for " Utility "
  send Enter
  check "$name: colour editor" wait_for " Color "
  send Down Down Down Down Down Down
  check "$name: the entry" wait_for "List items and command row"
  check "$name: on the last row" wait_until row_has 23 "List items and command row"
  send Right Enter
  check "$name: editor closed" wait_gone " Color "
  check "$name: new colour at once" wait_until has_style "$style"

  send Down Enter
  check "$name: item ran" wait_until test -s "$work/ran.txt"
  check "$name: back after the launch" wait_for "Third item"
  check "$name: colour kept after the launch" wait_until has_style "$style"
  send M-q
  check "$name: QUIT" wait_exit
  end_session

  start_in "$work" env $env "$BUILD_DIR/tavorin" "$menu"
  check "$name: splash again" wait_for "Press any key to continue"
  send Space
  check "$name: list again" wait_for "Third item"
  check "$name: colour kept after a new start" wait_until has_style "$style"
  send M-q
  check "$name: QUIT again" wait_exit
  end_session

  "$BUILD_DIR/tavorin-data" dump-color "$BUILD_DIR/color.tv" >"$E2E_TMP/shipped.txt"
  "$BUILD_DIR/tavorin-data" dump-color "$menu/color.tv" >"$E2E_TMP/$name.txt"
  check "$name: only that value changed" test "$(diff "$E2E_TMP/shipped.txt" "$E2E_TMP/$name.txt" | grep '^>')" = "> $dumped"
  check "$name: one line changed" test "$(diff "$E2E_TMP/shipped.txt" "$E2E_TMP/$name.txt" | grep -c '^[<>]')" = 2
}

# List items are 17h (light grey on blue) in colour and 07h (normal) in black-and-white; one step
# Right gives 18h (dark grey on blue) and 09h (bright underlined).
run_kind 16-colours "-u COLORTERM -u NO_COLOR" '\[90m.*\[44m|\[44m.*\[90m|\[90;44m' \
  "entry 8 bw=07 mono=07 colour=18 name=List items and command row"
run_kind 24-bit "-u NO_COLOR COLORTERM=truecolor" '38;2;85;85;85.*48;2;0;0;170|48;2;0;0;170.*38;2;85;85;85' \
  "entry 8 bw=07 mono=07 colour=18 name=List items and command row"
run_kind no-colour "-u COLORTERM NO_COLOR=1" '\[1;4m|\[1m.*\[4m|\[4m.*\[1m' \
  "entry 8 bw=09 mono=07 colour=17 name=List items and command row"

finish
