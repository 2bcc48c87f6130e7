#!/usr/bin/env bash
# The terminal back end as a user meets it: the splash, the frame after a key, the ticking clock,
# a resize below 80 x 25 and back, a larger terminal showing the screen in its middle, QUIT, SIGTERM
# leaving the terminal usable, the wrapper giving it back after a killed menu, and the refusal to
# run without a terminal or in a removed directory.
source "$(dirname "$0")/lib.sh" "$1"

menu=$(new_menu_dir)
cat >"$E2E_TMP/menu.txt" <<'MENU'
menu
item 1 First item
item 2 Second item
  command true
MENU
"$BUILD_DIR/tavorin-data" build-menu "$E2E_TMP/menu.txt" "$menu" >/dev/null
# raw: the pane's terminal gives keys one by one and does not echo them.
raw() { pane_flag -icanon && pane_flag -echo; }
title_bar() { raw_screen | head -1 | grep -q Tavorin; }

start_in "$menu" "$BUILD_DIR/tavorin-menu"
check "splash" wait_for "Press any key to continue"
check "alternate screen" alternate_on
check "raw mode" raw
send x
check "frame after a key" wait_for " List "
check "title bar" title_bar
check "clock ticks" clock_ticks

tmx resize-window -t "$E2E_SESSION" -x 60 -y 20
check "notice in a small terminal" wait_for "needs a terminal of at least 80 x 25"
# Keys typed while the screen cannot be seen do nothing, not even once it is back.
send Down Enter
sleep 0.3
tmx resize-window -t "$E2E_SESSION" -x 80 -y 25
check "frame back at full size" wait_for " List "
sleep 0.3
check "the first item still selected" row_has 3 "First item"
check "nothing launched" test ! -e "$menu/rcmd.bat"
check "still running" test ! -s "$E2E_TMP/status"

# A larger terminal shows the screen in its middle, the rest blank, and clicks land on the cells
# they are made on: 120 x 41 puts the screen 8 rows down and 20 columns in.
tmx resize-window -t "$E2E_SESSION" -x 120 -y 41
centred_title() { raw_screen | sed -n 9p | grep -q '^                    Tavorin '; }
check "centred in a larger terminal" wait_until centred_title
check "the rows above it blank" test -z "$(raw_screen | sed -n 1,8p | tr -d ' \n')"
check "its list rows shifted" bash -c "tmux -L '$E2E_SOCKET' capture-pane -p -t '$E2E_SESSION' |
  sed -n 13p | grep -q '^                     First item'"
send_hex $(printf '\033[<0;30;14M\033[<0;30;14m' | od -An -tx1)  # screen row 6: item 2
second_chosen() { raw_screen | sed -n 11p | grep -q '^                     Second item'; }
check "a click on the shifted item selects it" wait_until second_chosen
send Up
tmx resize-window -t "$E2E_SESSION" -x 80 -y 25
check "back at the top left at 80 x 25" wait_until title_bar

send M-q
check "QUIT ends the program" wait_exit
check "exit status 0" test "$(exit_status)" = 0
check "normal screen again" normal_screen
check "cooked mode after QUIT" cooked
end_session

start_in "$menu" "$BUILD_DIR/tavorin-menu"
check "resumed after QUIT: the splash again" wait_for "Press any key to continue"
send x
check "started again" wait_for " List "
pid=$(menu_pid)
check "program found" test -n "$pid"
kill -TERM "$pid"
check "SIGTERM ends the program" wait_exit
check "killed by SIGTERM" test "$(exit_status)" = 143
check "cooked mode after SIGTERM" cooked
check "normal screen after SIGTERM" normal_screen
end_session

# A menu killed outright cannot give the terminal back; the wrapper does, mouse reports included.
mouse_reports() { [ "$(tmx display -p -t "$E2E_SESSION" '#{mouse_any_flag}')" = 1 ]; }
no_mouse_reports() { ! mouse_reports; }
start_in "$menu" "$BUILD_DIR/tavorin" "$menu"
check "under the wrapper: the splash" wait_for "Press any key to continue"
send x
check "under the wrapper: the list" wait_for " List "
check "mouse reports asked for" mouse_reports
pid=$(shown_menu "$(wrapper_pid)")
check "the wrapper's menu found" test -n "$pid"
kill -KILL "$pid"
check "the wrapper ends after its menu was killed" wait_exit
check "no mouse reports after a killed menu" no_mouse_reports
check "normal screen after a killed menu" normal_screen
check "cooked mode after a killed menu" cooked
end_session

refused_status=0
"$BUILD_DIR/tavorin-menu" </dev/null >"$E2E_TMP/out" 2>"$E2E_TMP/err" || refused_status=$?
check "no terminal: refused" test "$refused_status" -ne 0
check "no terminal: says why" grep -q "not a terminal" "$E2E_TMP/err"

gone="$E2E_TMP/gone"
mkdir "$gone"
gone_status=0
(cd "$gone" && rmdir "$gone" && exec "$BUILD_DIR/tavorin-menu") </dev/null >"$E2E_TMP/out" \
  2>"$E2E_TMP/err" || gone_status=$?
check "removed start directory: refused" test "$gone_status" -ne 0
check "removed start directory: says why" grep -q "cannot read the current directory" "$E2E_TMP/err"

finish
