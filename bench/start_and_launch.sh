#!/usr/bin/env bash
# Start-up and launch timings, each against dialog --menu's first frame measured in the same run:
#   - process start to the first complete frame (a fresh start: the splash);
#   - a restart after a launch (state restored, the walk back down to level 1 or 10, the list);
#   - the launch round trip as a user feels it: Enter on an item whose command is `true` to the
#     menu's next complete frame, through the wrapper, at levels 1 and 10.
# Usage: bash bench/start_and_launch.sh BUILD_DIR
RUNS=${RUNS:-30}
source "$(dirname "$0")/pty_common.bash" "$@"

# A menu directory with the ten-level fixture tree.
make_dir() {
  local d="$WORK/$1"
  mkdir -p "$d"
  cp "$BUILD/color.tv" "$BUILD/help.tv" "$d/"
  "$BUILD/tavorin-data" build-menu "$HERE/fixtures/deep-menu.txt" "$d" >/dev/null
  echo "$d"
}

# Saves in DIR/rtrn.tpl the state of a launch from level LEVEL (made by running the program once
# in tmux: splash, Enter down to the level, then Enter on "Run true").
make_state() {
  local d=$1 level=$2 keys=()
  for ((i = 1; i < level; i++)); do keys+=(Enter); done
  [ "$level" -eq 1 ] && keys+=(Down)
  tmux -L tavorin-bench -f /dev/null new-session -d -s s -x 80 -y 25 -c "$d" \
    "TERM=xterm-256color $BUILD/tavorin-menu; touch done"
  sleep 0.3
  tmux -L tavorin-bench send-keys -t s Space
  sleep 0.2
  for k in ${keys[@]+"${keys[@]}"}; do tmux -L tavorin-bench send-keys -t s "$k"; sleep 0.05; done
  tmux -L tavorin-bench send-keys -t s Enter
  for ((i = 0; i < 100; i++)); do
    [ -e "$d/done" ] && break
    sleep 0.05
  done
  tmux -L tavorin-bench kill-server 2>/dev/null || true
  mv "$d/rtrn.tv" "$d/rtrn.tpl"
  rm -f "$d/rcmd.bat" "$d/done"
}

dialog_ms=$("$FF" -n "$RUNS" -m Second -- dialog --menu "Pick one" 20 60 10 1 First 2 Second 3 Third | median)
echo "dialog --menu, start to first frame:        $dialog_ms ms (median of $RUNS)"

fresh=$(make_dir fresh)
fresh_ms=$("$FF" -n "$RUNS" -C "$fresh" -m "Press any key" -- "$BUILD/tavorin-menu" | median)
echo "tavorin-menu, start to first frame (splash): $fresh_ms ms   ratio to dialog $(ratio "$fresh_ms" "$dialog_ms")"

for level in 1 10; do
  d=$(make_dir "level$level")
  make_state "$d" "$level"
  marker="Run true at level $level"
  restart_ms=$("$FF" -n "$RUNS" -C "$d" -p "cp rtrn.tpl rtrn.tv" -m "$marker" -- "$BUILD/tavorin-menu" | median)
  echo "restart after a launch at level $level:         $restart_ms ms   ratio to dialog $(ratio "$restart_ms" "$dialog_ms")"
  trip_ms=$("$FF" -n "$RUNS" -C "$d" -p "cp rtrn.tpl rtrn.tv" -m "$marker" -k '\r' -m "$marker" -- "$BUILD/tavorin" "$d" | median)
  echo "launch round trip at level $level (wrapper):    $trip_ms ms   ratio to dialog $(ratio "$trip_ms" "$dialog_ms")"
done
