#!/usr/bin/env bash
# Heap allocations per key in steady-state browsing: the real program on a pseudo-terminal, in a
# menu of 30 items, one warm-up round of browsing keys (Down and Up through the list, PgDn, PgUp,
# End, Home, letters typed ahead), then ROUNDS rounds counted. The goal is none.
# Usage: bash bench/alloc_per_key.sh BUILD_DIR
source "$(dirname "$0")/pty_common.bash" "$@"

cp "$BUILD/color.tv" "$BUILD/help.tv" "$WORK/"
"$BUILD/tavorin-data" build-menu "$HERE/../tests/e2e/fixtures/browse-menu.txt" "$WORK" >/dev/null
echo "allocations while browsing (after one warm-up round):"
"$BUILD/alloc-per-key" "$WORK" "${ROUNDS:-20}"
