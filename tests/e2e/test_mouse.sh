#!/usr/bin/env bash
# The mouse in a real terminal: the program turns on mouse reporting (SGR form), a click selects
# an item, a double click opens a sub-menu, the wheel moves the bar, a click on the menu bar runs
# a command, a right click goes back; the reporting is off again after QUIT, while suspended and
# after SIGTERM, and never on with TAVORIN_MOUSE=0 or on the Linux console. Reports are written to the pane as a terminal sends them.
source "$(dirname "$0")/lib.sh" "$1"

menu=$(new_menu_dir)
"$BUILD_DIR/tavorin-data" build-menu "$(dirname "$0")/fixtures/browse-menu.txt" "$menu" >/dev/null

# mouse_modes: tmux's view of what the program asked for: SGR form, button and drag reports.
mouse_modes() { tmx display -p -t "$E2E_SESSION" '#{mouse_sgr_flag}#{mouse_button_flag}'; }
modes_are() { [ "$(mouse_modes)" = "$1" ]; }
# sgr CODE COL ROW FINAL: one SGR report, as hex bytes for send-keys -H.
sgr() { printf '\033[<%d;%d;%d%s' "$1" "$2" "$3" "$4" | od -An -tx1; }
click() {
  # shellcheck disable=SC2046
  send_hex $(sgr 0 "$1" "$2" M) $(sgr 0 "$1" "$2" m)
}
right_click() {
  # shellcheck disable=SC2046
  send_hex $(sgr 2 "$1" "$2" M) $(sgr 2 "$1" "$2" m)
}
wheel_down() {
  # shellcheck disable=SC2046
  send_hex $(sgr 65 "$1" "$2" M)
}

start_in "$menu" "$BUILD_DIR/tavorin-menu"
check "splash" wait_for "Press any key to continue"
send x
check "list shown" wait_for " List "
check "mouse reporting on, SGR form" modes_are 11

click 10 9  # row 9: item 5
check "a click selects the item" wait_for "echo 5"
check "its preview" row_has 3 "Entry 5"

wheel_down 10 9
check "the wheel moves the bar three rows" wait_for "echo 8"

click 10 6 # item 2, Tools: selected ...
check "first click selects the sub-menu" wait_for "Tools"
click 10 6 # ... and opened by the second
check "a second click opens it" wait_for "Hammer"
check "its title" row_has 3 "Tools"

right_click 40 12
check "a right click goes back" wait_gone "Hammer"
check "the selection kept" row_has 3 "Tools"

click 12 2  # DELETE on the menu bar
check "a click on the menu bar runs the command" wait_for " Delete "
click 40 2  # outside the dialog
check "a click outside the dialog cancels it" wait_gone " Delete "

send M-q
check "QUIT ends the program" wait_exit
check "mouse reporting off after QUIT" modes_are 00
end_session

# Every way out puts the terminal's mouse back: a suspend from an interactive shell (and fg turns
# it on again), and an ending signal.
start_in "$menu" bash --norc --noprofile -i
send "$(printf %q "$BUILD_DIR/tavorin-menu")" Enter
check "started from a shell" wait_for "Press any key to continue"
send x
check "list again" wait_for " List "
shell_pid=$(pgrep -P "$(tmx display -p -t "$E2E_SESSION" '#{pane_pid}')" -x bash)
pid=$(pgrep -P "$shell_pid" -x tavorin-menu)
kill -TSTP "$pid"
check "suspended: mouse reporting off" wait_until modes_are 00
send fg Enter
check "continued: mouse reporting on" wait_until modes_are 11
kill -TERM "$pid"
check "SIGTERM: mouse reporting off" wait_until modes_are 00
send exit Enter
end_session

for setting in "TAVORIN_MOUSE=0" "TERM=linux"; do
  start_in "$menu" env "$setting" "$BUILD_DIR/tavorin-menu"
  check "$setting: started" wait_for "Press any key to continue"
  send x
  check "$setting: list shown" wait_for " List "
  check "$setting: no mouse reporting" modes_are 00
  send M-q
  check "$setting: ends" wait_exit
  end_session
done

finish
