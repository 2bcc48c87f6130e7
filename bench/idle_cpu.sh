#!/usr/bin/env bash
# CPU time the menu program uses while it sits idle for 10 s in a terminal (tmux, 80 x 25), in a
# directory with the default color.tv and help.tv. The count starts once the start-up has drawn
# its screen; utime + stime come from /proc/PID/stat. Usage: bash bench/idle_cpu.sh BUILD_DIR
set -euo pipefail

BUILD=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
SECONDS_IDLE=${IDLE_SECONDS:-10}
DIR=$(mktemp -d "${TMPDIR:-/tmp}/tavorin-idle.XXXXXX")
SOCKET="tavorin-idle-$$"
tmx() { tmux -L "$SOCKET" -f /dev/null "$@"; }
cleanup() {
  tmx kill-server 2>/dev/null || true
  rm -rf "$DIR"
}
trap cleanup EXIT

cp "$BUILD/color.tv" "$BUILD/help.tv" "$DIR/"
tmx new-session -d -s idle -x 80 -y 25 \
  "cd $(printf %q "$DIR") && TERM=xterm-256color LANG=C.UTF-8 exec $(printf %q "$BUILD/tavorin-menu")"
PID=$(tmx display -p -t idle '#{pane_pid}')

# The start-up has landed when the screen shows text and stays unchanged apart from the clock.
for _ in $(seq 1 100); do
  if tmx capture-pane -p -t idle | grep -q '[^ ]'; then break; fi
  sleep 0.05
done
sleep 1
if ! kill -0 "$PID" 2>/dev/null; then
  echo "idle CPU: the program ended during start-up; nothing to measure" >&2
  exit 1
fi

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
HZ=$(getconf CLK_TCK)
before=$(ticks "$PID")
sleep "$SECONDS_IDLE"
after=$(ticks "$PID")
awk -v t=$((after - before)) -v hz="$HZ" -v s="$SECONDS_IDLE" 'BEGIN {
  ms = t * 1000 / hz
  printf "idle CPU over %d s: %.0f ms (%.3f %% of one core)\n", s, ms, ms / (s * 10)
}'
