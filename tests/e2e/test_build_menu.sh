#!/usr/bin/env bash
# Builds a two-item menu with EDIT, starting from an empty directory: one item runs a command, the
# other a batch file written in the batch editor. Then starts again and launches both.
source "$(dirname "$0")/lib.sh" "$1"

menu="$E2E_TMP/menu"
mkdir "$menu"

run_menu() {
  rm -f "$E2E_TMP/status"
  start_in "$E2E_TMP" bash -c '"$0" "$1"; echo $? >"$2"' "$BUILD_DIR/tavorin" "$menu" "$E2E_TMP/status"
}

# edit_item: opens EDIT on the selected item and waits for the form.
edit_item() {
  send M-e
  wait_for " Edit ─"
  send Enter
  wait_for "Description:"
}

# The wrapper's exit status, written to a file when it ends: tmux can mark a pane dead before it
# has recorded the status.
wrapper_status() {
  wait_file "$E2E_TMP/status" && cat "$E2E_TMP/status"
}

# cursor_at: the cursor's column and row, counted from 0.
cursor_at() { tmx display -p -t "$E2E_SESSION" '#{cursor_x},#{cursor_y}'; }

items_listed() {
  local s
  s=$(screen)
  grep -q '^ Make one' <<<"$s" && grep -q '^ Make two' <<<"$s"
}

# One 78-character record and CR LF per argument.
records() {
  local line
  for line in "$@"; do printf '%-78s\r\n' "$line"; done
}

run_menu
wait_for "Press any key"
send Enter
wait_for " List ─"

# The last two slots are blank whatever the starter menu holds.
send End
edit_item
send -l "Make two"
send Down
send -l "run.bat"
send Down Down Down Enter
wait_for " Batch ─"
send -l "echo two > two.txt"
send Enter
wait_gone " Batch ─"
check "back in the Batch File field" test "$(cursor_at)" = "38,22"
send Down Enter
wait_gone "Description:"

send Up
edit_item
send -l "Make one"
send Down
send -l "echo one > one.txt"
send Enter
wait_gone "Description:"
check "both items listed" items_listed

send M-q
check "QUIT ends with status 0" test "$(wrapper_status)" = 0
check "run.bat written as two records" cmp -s "$menu/run.bat" <(records "echo two > two.txt" "")
end_session

run_menu
wait_for "Press any key"
send Enter
wait_for "Make one"
send Enter
wait_file "$E2E_TMP/one.txt"
wait_for "Make two"
send Down Enter
wait_file "$E2E_TMP/two.txt"
wait_for "Make two"
check "the command item ran" test "$(cat "$E2E_TMP/one.txt")" = one
check "the batch file item ran" test "$(cat "$E2E_TMP/two.txt")" = two
send M-q
check "second QUIT ends with status 0" test "$(wrapper_status)" = 0
end_session

finish
