# Shared by the pseudo-terminal benchmark scripts (sourced, not run by bench/run.sh): the build
# directory from the first argument, the first-frame timer, a scratch directory removed at the
# end, the figures read from first-frame's output, the ten-level menu tree with saved launch
# states, and the interleaved rounds of a script's cases with their medians. RUNS may be set
# before sourcing.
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

# Runs tavorin-menu once in DIR in tmux (80 x 25), types KEYS after the splash's Space, and waits
# (up to 5 s) until the program has ended.
drive_menu() {
  local d=$1 k i
  shift
  tmux -L tavorin-bench -f /dev/null new-session -d -s s -x 80 -y 25 -c "$d" \
    "TERM=xterm-256color $BUILD/tavorin-menu; touch done"
  sleep 0.3
  tmux -L tavorin-bench send-keys -t s Space
  sleep 0.2
  for k in "$@"; do tmux -L tavorin-bench send-keys -t s "$k"; sleep 0.05; done
  for ((i = 0; i < 100; i++)); do
    [ -e "$d/done" ] && break
    sleep 0.05
  done
  tmux -L tavorin-bench kill-server 2>/dev/null || true
  rm -f "$d/done"
}

# Saves in DIR/NAME the state of a launch of item ITEM at level LEVEL (made by running the program
# once: splash, Enter down to the level, Down to the item, Enter).
make_state() {
  local d=$1 level=$2 item=$3 name=$4 keys=() i
  for ((i = 1; i < level; i++)); do keys+=(Enter); done
  for ((i = 1; i < item; i++)); do keys+=(Down); done
  drive_menu "$d" ${keys[@]+"${keys[@]}"} Enter
  [ -e "$d/rtrn.tv" ] || { echo "could not make the state of level $level" >&2; exit 1; }
  mv "$d/rtrn.tv" "$d/$name"
  rm -f "$d/rcmd.bat"
}

# Runs RUNS + 1 rounds of every case named in CASES, one run of each case a round, so that a change
# in the machine's load falls on all of them alike; the first round is a warm-up and not counted.
# The caller's case_args puts a case's first-frame arguments in ARGS. Each case's runs ("MS
# RSS_KB" lines) go to $WORK/CASE.runs; the load averages before and after to load_before and
# load_after.
run_interleaved() {
  local round c line
  load_before=$(awk '{ print $1 }' /proc/loadavg)
  for ((round = 0; round <= RUNS; round++)); do
    for c in "${CASES[@]}"; do
      case_args "$c"
      line=$("$FF" -n 1 -W -R "${ARGS[@]}") || { echo "$c: no figure" >&2; exit 1; }
      [ "$round" -gt 0 ] && echo "$line" >>"$WORK/$c.runs"
    done
  done
  load_after=$(awk '{ print $1 }' /proc/loadavg)
}

# The median of column COL of a case's runs.
med() {
  sort -n -k "$2" "$WORK/$1.runs" | awk -v col="$2" '
    { v[NR] = $col }
    END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
calc() { awk "BEGIN { printf \"$1\", $2 }"; }
