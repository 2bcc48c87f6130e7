# Shared by the pseudo-terminal benchmark scripts (sourced, not run by bench/run.sh): the build
# directory from the first argument, the first-frame timer, a scratch directory removed at the
# end, the figures read from first-frame's output, and the ten-level menu tree with saved launch
# states. RUNS may be set before sourcing.
set -euo pipefail

BUILD=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
FF="$BUILD/first-frame"
RUNS=${RUNS:-20}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavorin-bench.XXXXXX")
trap 'tmux -L tavorin-bench kill-server 2>/dev/null || true; rm -rf "$WORK"' EXIT

# The median of a first-frame report.
median() { sed -n 's/^median \([0-9.]*\).*/\1/p'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# A menu directory with the ten-level fixture tree.
make_dir() {
  local d="$WORK/$1"
  mkdir -p "$d"
  cp "$BUILD/color.tv" "$BUILD/help.tv" "$d/"
  "$BUILD/tavorin-data" build-menu "$HERE/fixtures/deep-menu.txt" "$d" >/dev/null
  echo "$d"
}

# Saves in DIR/NAME the state of a launch of item ITEM at level LEVEL (made by running the program
# once in tmux: splash, Enter down to the level, Down to the item, Enter).
make_state() {
  local d=$1 level=$2 item=$3 name=$4 keys=() i
  for ((i = 1; i < level; i++)); do keys+=(Enter); done
  for ((i = 1; i < item; i++)); do keys+=(Down); done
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
  [ -e "$d/rtrn.tv" ] || { echo "could not make the state of level $level" >&2; exit 1; }
  mv "$d/rtrn.tv" "$d/$name"
  rm -f "$d/rcmd.bat" "$d/done"
}
