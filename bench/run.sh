#!/usr/bin/env bash
# Runs every benchmark of a benchmark build: the tavorin-bench binary, then every bench/*.sh
# script with the build directory. Usage: bash bench/run.sh BUILD_DIR
set -uo pipefail

BUILD=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
failed=0

if [ -x "$BUILD/tavorin-bench" ]; then
  "$BUILD/tavorin-bench" || failed=1
fi
for script in "$HERE"/*.sh; do
  [ "$(basename "$script")" = run.sh ] && continue
  echo "== $(basename "$script")"
  bash "$script" "$BUILD" || failed=1
done
exit "$failed"
