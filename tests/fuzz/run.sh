#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build, each for SECONDS on its corpus: the seeds kept in
# tests/fuzz/corpus/NAME and what earlier runs found (BUILD/fuzz-work/corpus/NAME, where new
# inputs go). A crash or a failed check leaves its input in BUILD/fuzz-work/crashes; copy it into
# tests/fuzz/corpus/NAME once it is fixed, so the test build replays it from then on.
# Usage: run.sh BUILD_DIR SECONDS [NAME...]   (no names: every target of fuzz-targets.txt)
set -euo pipefail

build=$(cd "${1:?usage: run.sh BUILD_DIR SECONDS [NAME...]}" && pwd)
seconds=${2:?usage: run.sh BUILD_DIR SECONDS [NAME...]}
shift 2
here=$(cd "$(dirname "$0")" && pwd)
work=$build/fuzz-work
mkdir -p "$work/tmp" "$work/crashes"
export TMPDIR=$work/tmp  # where the targets make their scratch directories
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

wanted() {
  [ $# -eq 1 ] && return 0
  local name=$1 w
  shift
  for w in "$@"; do [ "$w" = "$name" ] && return 0; done
  return 1
}

failed=()
printf '%-13s %11s %9s %7s  %s\n' target execs execs/s inputs result
while read -r name max_len; do
  [ -n "$name" ] && wanted "$name" "$@" || continue
  corpus=$work/corpus/$name
  mkdir -p "$corpus"
  args=(-max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048
    -print_final_stats=1 -artifact_prefix="$work/crashes/$name-")
  [ -f "$here/$name.dict" ] && args+=(-dict="$here/$name.dict")
  log=$work/$name.log
  result=ok
  if ! "$build/${name}_fuzz" "${args[@]}" "$corpus" "$here/corpus/$name" >"$log" 2>&1; then
    result="FAILED: $(grep -m1 -E 'ERROR|fuzz check failed|runtime error' "$log" || echo 'see log'); log $log"
    failed+=("$name")
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  inputs=$(find "$corpus" "$here/corpus/$name" -type f | wc -l)
  printf '%-13s %11s %9s %7s  %s\n' "$name" "${execs:-?}" "${rate:-?}" "$inputs" "$result"
done <"$build/fuzz-targets.txt"

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: ${failed[*]} failed; the inputs are in $work/crashes" >&2
  exit 1
fi
