#!/usr/bin/env bash
# Find as a user meets it: tavorin-menu in a pseudo-terminal on generated trees of 1,000 to
# 1,000,000 items, beside interactive fzf --exact on the same lines and the floor of reading the
# tree (bench/tools/find_keys.cpp says what is measured). FIND_SIZES and FIND_ROUNDS may be set.
# Usage: bash bench/find_anywhere.sh BUILD_DIR
set -euo pipefail

BUILD=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavorin-find-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

cc -O2 -static -o "$WORK/floor-read" "$HERE/tools/floor_read.c"
echo "cores: $(nproc), load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
"$BUILD/find-keys" --build "$BUILD" --work "$WORK" --floor "$WORK/floor-read" \
  --sizes "${FIND_SIZES:-1000,10000,100000,1000000}" --rounds "${FIND_ROUNDS:-5}"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
