#!/usr/bin/env bash
# JUMP across ten levels and back, on a pseudo-terminal of 80 x 25: tavorin-menu resumed at level
# 10 jumps to a bookmark at level 1 (Alt-J, 1, Enter) and then back to one at level 10 (Alt-J, 2,
# Enter), each timed from the keys to the jumped-to list on the screen. The floor is
# bench/tools/floor_jump.c, a static C program that, for the same keys, reads what each jump must
# (bookmark.tv and the lists of the levels it lands on and passes through) and writes the very
# bytes tavorin-menu wrote for it. The four cases are interleaved, one run each per round; the
# first round is a warm-up and not counted.
# Usage: bash bench/jump.sh BUILD_DIR     (RUNS=30 rounds unless set)
RUNS=${RUNS:-30}
source "$(dirname "$0")/pty_common.bash" "$@"

TOP=ABCDEFGHIJ FOOT=klmnopqrst # item 2 of level 1 and of level 10 in the fixture
UP='\ej1\r' DOWN='\ej2\r'

d="$WORK/jump"
mkdir -p "$d"
cp "$BUILD/color.tv" "$BUILD/help.tv" "$d/"
"$BUILD/tavorin-data" build-menu "$HERE/fixtures/jump-menu.txt" "$d" >/dev/null

# Bookmark 1 on item 2 of level 1, bookmark 2 on item 2 of level 10 (made with SET in tmux), and
# the state that returns to level 10, kept from the Alt-Q that ends that run.
set_bookmarks() {
  drive_menu "$d" Down M-s Enter 1 Enter Up Enter Enter Enter Enter Enter Enter Enter Enter Enter \
    Down M-s Enter 2 Enter M-q
  [ -e "$d/bookmark.tv" ] && [ -e "$d/rtrn.tv" ] || { echo "could not set the bookmarks" >&2; exit 1; }
  mv "$d/rtrn.tv" "$d/level10.tv"
}
set_bookmarks

# A start after Alt-Q shows the splash; a key goes on to the saved place (outside the timing).
RESUME=(-C "$d" -p "cp level10.tv rtrn.tv" -m "Press any key" -k ' ' -m "$FOOT")
# tavorin-menu's frames, for the floor to write: the resumed list, the jump up, the jump down.
"$FF" -n 1 -W "${RESUME[@]}" -o "$WORK/start.bin" -- "$BUILD/tavorin-menu" >/dev/null
"$FF" -n 1 -W "${RESUME[@]}" -k "$UP" -m "$TOP" -o "$WORK/up.bin" -- "$BUILD/tavorin-menu" >/dev/null
"$FF" -n 1 -W "${RESUME[@]}" -k "$UP" -m "$TOP" -k "$DOWN" -m "$FOOT" -o "$WORK/down.bin" \
  -- "$BUILD/tavorin-menu" >/dev/null
cc -O2 -static -o "$WORK/floor-jump" "$HERE/tools/floor_jump.c"
FLOOR=("$WORK/floor-jump" "$WORK/start.bin" "$WORK/up.bin" "$WORK/down.bin")

CASES=(up down floor_up floor_down)
case_args() {
  case $1 in
    up) ARGS=("${RESUME[@]}" -k "$UP" -m "$TOP" -- "$BUILD/tavorin-menu") ;;
    down) ARGS=("${RESUME[@]}" -k "$UP" -m "$TOP" -k "$DOWN" -m "$FOOT" -- "$BUILD/tavorin-menu") ;;
    floor_up) ARGS=(-C "$d" -m "$FOOT" -k "$UP" -m "$TOP" -- "${FLOOR[@]}") ;;
    floor_down) ARGS=(-C "$d" -m "$FOOT" -k "$UP" -m "$TOP" -k "$DOWN" -m "$FOOT" -- "${FLOOR[@]}") ;;
  esac
}

run_interleaved

up=$(med up 1) down=$(med down 1) floor_up=$(med floor_up 1) floor_down=$(med floor_down 1)
both=$(calc "%.3f" "$up + $down") floor_both=$(calc "%.3f" "$floor_up + $floor_down")

echo "machine: $(nproc) cores, load average $load_before at the start and $load_after at the end"
echo "$RUNS interleaved runs of each case; medians, keys to the jumped-to list on the screen"
echo
printf '%-46s %10s %10s %8s\n' "JUMP across ten levels" "tavorin" "floor" "ratio"
jump_row() { printf '%-46s %7.2f ms %7.2f ms %8s\n' "$1" "$2" "$3" "$(ratio "$2" "$3")"; }
jump_row "level 10 -> bookmark at level 1 (1 list)" "$up" "$floor_up"
jump_row "level 1 -> bookmark at level 10 (10 lists)" "$down" "$floor_down"
jump_row "there and back" "$both" "$floor_both"
echo "  (target: there and back <= 2 x the floor)"
