#!/usr/bin/env bash
# Shared helpers for the end-to-end tests: the built programs in a real terminal (tmux, 80 x 25),
# driven with send-keys and read with capture-pane. Each test script sources this file with the
# build directory as its first argument.
set -euo pipefail

BUILD_DIR=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tavorin-e2e.XXXXXX")
E2E_SOCKET="tavorin-e2e-$$"
E2E_SESSION=t
E2E_FAILED=0
E2E_PASSED=0
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

e2e_cleanup() {
  tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

# tmx ARGS...: tmux on this test's own server.
tmx() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

# start_in DIR COMMAND...: runs COMMAND in DIR in a new 80 x 25 session. Its exit status is
# written to a file when it ends (tmux does not always collect it in time), and the pane stays.
start_in() {
  local dir=$1
  shift
  local cmd
  printf -v cmd '%q ' "$@"
  rm -f "$E2E_TMP/status"
  tmx new-session -d -s "$E2E_SESSION" -x 80 -y 25 -c "$dir" \
    "export TERM=xterm-256color LANG=C.UTF-8; cd $(printf %q "$dir") && $cmd; echo \$? > $(printf %q "$E2E_TMP/status"); sleep 3600"
}

# start_shell DIR: an interactive bash with job control in DIR in a new 80 x 25 session, for
# tests that need a shell in front of the programs (fg, a killed parent). Its prompt is "PROMPT$ ".
start_shell() {
  local dir=$1
  tmx new-session -d -s "$E2E_SESSION" -x 80 -y 25 -c "$dir" \
    "env -i PATH=\"$PATH\" HOME=\"$E2E_TMP\" HISTFILE= TERM=xterm-256color LANG=C.UTF-8 ASAN_OPTIONS=\"$ASAN_OPTIONS\" PS1='PROMPT\$ ' bash --norc --noprofile -i"
  wait_for 'PROMPT$'
}

send() { tmx send-keys -t "$E2E_SESSION" "$@"; }
send_hex() { tmx send-keys -t "$E2E_SESSION" -H "$@"; }

# screen: the pane as text, the clock (columns 71-80 of row 1) masked.
screen() {
  tmx capture-pane -p -t "$E2E_SESSION" | awk 'NR == 1 { $0 = substr($0 "                                                                                ", 1, 70) "##:##:####" } { print }'
}
# raw_screen: the pane as text, nothing masked.
raw_screen() { tmx capture-pane -p -t "$E2E_SESSION"; }
screen_row() { screen | sed -n "${1}p"; }
# row_has N TEXT: screen row N shows TEXT; row_lacks N TEXT: it does not.
row_has() { screen_row "$1" | grep -qF -- "$2"; }
row_lacks() { ! row_has "$1" "$2"; }
# row_equals N TEXT: screen row N is TEXT, then only blanks.
row_equals() { [ "$(screen_row "$1" | sed 's/ *$//')" = "$2" ]; }
# row_is N TEXT: screen row N holds TEXT from column 2, then only blanks (a list row, a title).
row_is() { row_equals "$1" " $2"; }
# clock: the time the title bar shows (columns 71-80 of row 1). clock_ticks: waits until the clock
# shows another time than when it was called.
clock() { raw_screen | head -1 | cut -c71-80; }
clock_is_not() { [ "$(clock)" != "$1" ]; }
clock_ticks() {
  local was
  was=$(clock)
  wait_until clock_is_not "$was"
}
# joined_screen: the pane as text with the lines the terminal wrapped joined again.
joined_screen() { tmx capture-pane -p -J -t "$E2E_SESSION"; }

# shows_path BEFORE PATH AFTER: a row shows BEFORE, then PATH, then AFTER; a row too short for the
# whole path shows its end behind "...".
shows_path() {
  local before=$1 path=$2 after=$3 line shown
  line=$(screen | grep -F -- "$before" | grep -F -- "$after" | head -1)
  [ -n "$line" ] || return 1
  shown=${line#*"$before"}
  shown=${shown%%"$after"*}
  [ "$shown" = "$path" ] && return 0
  [ "${shown:0:3}" = "..." ] && [ ${#shown} -gt 3 ] && [ ${#shown} -le $((${#path} + 2)) ] &&
    [ "${path: -$((${#shown} - 3))}" = "${shown:3}" ]
}

# settle: waits (up to a second) until the pane stops changing, so that checks right after a
# wait_for see a whole frame, not one the terminal has taken in part.
settle() {
  local before after i
  before=$(raw_screen)
  for ((i = 0; i < 30; i++)); do
    sleep 0.03
    after=$(raw_screen)
    [ "$after" = "$before" ] && return 0
    before=$after
  done
  return 0
}

# wait_for TEXT [SECONDS]: waits until TEXT appears on the screen and the screen is still.
wait_for() {
  local text=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 20; i++)); do
    if raw_screen | grep -qF -- "$text"; then
      settle
      return 0
    fi
    sleep 0.05
  done
  echo "timed out waiting for: $text" >&2
  raw_screen >&2
  return 1
}

# wait_gone TEXT [SECONDS]
wait_gone() {
  local text=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 20; i++)); do
    if ! raw_screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  echo "timed out waiting for this to go: $text" >&2
  raw_screen >&2
  return 1
}

# wait_until [-t SECONDS] COMMAND...: retries COMMAND for up to SECONDS (five unless told).
wait_until() {
  local limit=5 i
  if [ "$1" = -t ]; then
    limit=$2
    shift 2
  fi
  for ((i = 0; i < limit * 20; i++)); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  return 1
}

# file_is PATH TEXT: PATH is a file holding TEXT (line breaks at its end aside). A file a command
# writes in steps is waited for whole with wait_until file_is.
file_is() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }

# wait_file PATH [SECONDS]: waits up to SECONDS (ten unless told) for the file PATH to be there.
wait_file() {
  wait_until -t "${2:-10}" test -f "$1" && return 0
  echo "timed out waiting for $1" >&2
  raw_screen >&2
  return 1
}

# start_wrapper_in_shell DIR [PREFIX]: an interactive shell in DIR runs tavorin on DIR, past the
# splash to the list; the two checks are named with PREFIX.
start_wrapper_in_shell() {
  start_shell "$1"
  send -l "'$BUILD_DIR/tavorin' '$1'"
  send Enter
  check "${2-}splash" wait_for "Press any key to continue"
  send Space
  check "${2-}list" wait_for " List "
}

# wrapper_pid: the tavorin started by this pane's shell.
wrapper_pid() { pgrep -P "$(tmx display -p -t "$E2E_SESSION" '#{pane_pid}')" -x tavorin; }

# shown_menu WRAPPER: the run of the menu program the wrapper shows, its child.
shown_menu() { pgrep -P "$1" -x tavorin-menu; }

# menu_pid: the tavorin-menu started by this pane's shell (other tests may run menus at the same
# time, so it is found as the pane's child).
menu_pid() { pgrep -P "$(tmx display -p -t "$E2E_SESSION" '#{pane_pid}')" -x tavorin-menu; }

# ended PID: the process PID has ended: it is gone, or a zombie its parent has not reaped yet.
ended() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || true
  [ -z "$state" ] || [ "${state:0:1}" = Z ]
}

# pane_dead: true once the command in the pane has ended.
pane_dead() { [ -s "$E2E_TMP/status" ]; }
wait_exit() {
  local limit=${1:-10} i
  for ((i = 0; i < limit * 20; i++)); do
    if pane_dead; then return 0; fi
    sleep 0.05
  done
  echo "timed out waiting for the program to end" >&2
  return 1
}
exit_status() { cat "$E2E_TMP/status"; }
alternate_on() { [ "$(tmx display -p -t "$E2E_SESSION" '#{alternate_on}')" = 1 ]; }
normal_screen() { ! alternate_on; }

# pane_stty: the termios of the pane's terminal, read from outside.
pane_stty() { stty -a <"$(tmx display -p -t "$E2E_SESSION" '#{pane_tty}')"; }
# pane_flag FLAG: the pane's terminal has FLAG as stty -a shows it ("icanon", "-echo").
pane_flag() { pane_stty | grep -qE -e "(^| )$1( |\$)"; }
# cooked: the pane's terminal is in its normal mode, lines edited and echoed.
cooked() { pane_flag icanon && pane_flag echo; }

end_session() { tmx kill-session -t "$E2E_SESSION" 2>/dev/null || true; }

# check NAME COMMAND...: runs one check and counts it.
check() {
  local name=$1
  shift
  if "$@"; then
    E2E_PASSED=$((E2E_PASSED + 1))
  else
    E2E_FAILED=$((E2E_FAILED + 1))
    echo "FAILED: $name" >&2
  fi
}

# need_accounts NAME USER...: for a test that makes the accounts USER... itself. Unless it runs as
# root with useradd and su, it says the test is skipped and ends it. Otherwise base becomes a new
# directory /tmp/tavorin-NAME.XXXXXX that every account can reach (the test's own directory is
# root's alone), with the programs and their default files in base/bin; the accounts, base and the
# sessions go when the test ends, also when INT, TERM or HUP stops it.
need_accounts() {
  local name=$1
  shift
  if [ "$(id -u)" != 0 ] || ! command -v useradd >/dev/null || ! command -v su >/dev/null; then
    echo "skipped: making the test's own accounts needs root, useradd and su"
    finish
    exit
  fi
  E2E_ACCOUNTS=("$@")
  E2E_ACCOUNTS_BASE=$(mktemp -d "/tmp/tavorin-$name.XXXXXX")
  base=$E2E_ACCOUNTS_BASE
  trap accounts_cleanup EXIT
  trap "exit 1" INT TERM HUP # so that the accounts go with a run that is stopped
  chmod 0755 "$base"
  mkdir "$base/bin"
  cp "$BUILD_DIR/tavorin" "$BUILD_DIR/tavorin-menu" "$BUILD_DIR/tavorin-data" \
    "$BUILD_DIR/color.tv" "$BUILD_DIR/help.tv" "$base/bin/"
  chmod -R a+rX "$base/bin"
}
accounts_cleanup() {
  local u
  tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
  for u in "${E2E_ACCOUNTS[@]}"; do userdel -f "$u" 2>/dev/null || true; done
  rm -rf "$E2E_ACCOUNTS_BASE"
  e2e_cleanup
}

# new_menu_dir: a fresh menu directory with the default data files.
new_menu_dir() {
  local d
  d=$(mktemp -d "$E2E_TMP/menu.XXXXXX")
  cp "$BUILD_DIR/color.tv" "$BUILD_DIR/help.tv" "$d/"
  echo "$d"
}

finish() {
  echo "$E2E_PASSED passed, $E2E_FAILED failed"
  [ "$E2E_FAILED" -eq 0 ]
}
