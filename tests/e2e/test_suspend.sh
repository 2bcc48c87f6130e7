#!/usr/bin/env bash
# Stopping and continuing the whole job from an interactive shell: the menu gives the terminal
# back to the shell while stopped, and fg brings it back redrawn in raw mode, also when the shell
# has taken the terminal before the menu's stop handler runs: a terminal taken back while the
# wrapper is only stopped does not end the menu, however long it waits.
source "$(dirname "$0")/lib.sh" "$1"

# raw: the pane's terminal gives keys one by one, not a line at a time.
raw() { pane_flag -icanon; }
state_of() { ps -o stat= -p "$1" | cut -c1; }
# The frame is drawn again: the title bar, the menu bar and the list.
frame_drawn() {
  raw_screen | head -1 | grep -q "^Tavorin" && raw_screen | sed -n 2p | grep -qF "INSERT  DELETE"
}
redrawn() { wait_for " List " && wait_until frame_drawn; }

menu=$(new_menu_dir)
start_wrapper_in_shell "$menu"
wrapper=$(wrapper_pid)
pid=$(shown_menu "$wrapper")
check "programs found" test -n "$wrapper" -a -n "$pid"

stopped() { [ "$(state_of "$1")" = T ]; }
running() { case "$(state_of "$1")" in S | R) return 0 ;; *) return 1 ;; esac; }
shell_has_terminal() { [ "$(ps -o tpgid= -p "$pid" | tr -d ' ')" = "$shell" ]; }
shell=$(tmx display -p -t "$E2E_SESSION" '#{pane_pid}')

# In the orders the shell may see it: the whole job stopped at once, or the wrapper stopped first
# and the terminal taken back by the shell before the menu's own stop.
for order in together wrapper-first; do
  if [ "$order" = wrapper-first ]; then
    kill -STOP "$wrapper"
    check "$order: the shell has the terminal" wait_until shell_has_terminal
    # The menu wakes at least once a second, as its clock shows: a terminal taken back while its
    # parent is only stopped does not end it.
    check "$order: the clock goes on" clock_ticks
    check "$order: and again" clock_ticks
    check "$order: the menu is still there" kill -0 "$pid"
  fi
  kill -TSTP -- "-$(ps -o pgid= -p "$pid" | tr -d ' ')"
  check "$order: menu stopped" wait_until stopped "$pid"
  check "$order: the shell has the terminal" wait_until shell_has_terminal
  check "$order: normal screen for the shell" wait_until normal_screen
  send -l "fg"
  send Enter
  check "$order: redrawn after fg" redrawn
  check "$order: menu running" wait_until running "$pid"
  check "$order: raw mode again" wait_until raw
  send Down
  check "$order: keys act again" wait_until row_has 3 "Shell"
  send Up
  check "$order: and back" wait_until row_has 3 "System information"
done

send M-q
check "QUIT" wait_for 'PROMPT$'
finish
