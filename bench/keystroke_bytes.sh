#!/usr/bin/env bash
# Bytes a real terminal receives when the bar moves one row in a menu: tavorin-menu against
# dialog --menu and whiptail --menu, measured in the same run on a pseudo-terminal of 80 x 25
# (the bytes written after one Down until the output has been quiet for 150 ms; the median of
# the runs, so a clock tick falling into the window does not count).
# Usage: bash bench/keystroke_bytes.sh BUILD_DIR
source "$(dirname "$0")/pty_common.bash" "$@"

cp "$BUILD/color.tv" "$BUILD/help.tv" "$WORK/"
"$BUILD/tavorin-data" build-menu "$HERE/../tests/e2e/fixtures/browse-menu.txt" "$WORK" >/dev/null
down='\e[B'

t=$("$FF" -n "$RUNS" -C "$WORK" -b 150 -m "Press any key" -k " " -m "Entry 12" -k "$down" -- \
  "$BUILD/tavorin-menu" | median)
items=()
for i in $(seq 1 30); do items+=("$i" "Entry $i"); done
d=$("$FF" -n "$RUNS" -b 150 -m "Entry 5" -k "$down" -- dialog --menu "Pick one" 20 60 10 "${items[@]}" | median)
w=$("$FF" -n "$RUNS" -b 150 -m "Entry 5" -k "$down" -- whiptail --menu "Pick one" 20 60 10 "${items[@]}" | median)
echo "bytes for one Down (bar moves one row):"
echo "  tavorin-menu $t  (bar row, row left, preview row and command row change)"
echo "  dialog       $d"
echo "  whiptail     $w"
