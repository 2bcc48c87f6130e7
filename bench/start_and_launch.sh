#!/usr/bin/env bash
# Start-up, memory and the launch round trip, measured in one run on a pseudo-terminal of 80 x 25
# and interleaved (one run of every case, then the next round), so that a change in the machine's
# load falls on all of them alike:
#   - the floor: a static C program that writes tavorin-menu's first frame and nothing else;
#   - tavorin-menu's first frame (a fresh start: the splash), with the C++ runtime linked in and,
#     for comparison, shared; dialog --menu's and whiptail --menu's first frames;
#   - resident memory once each first frame is out;
#   - a restart after a launch (the state read back, the walk down to level 1 or 10, the list);
#   - the launch round trip through the wrapper, Enter to the list back, at levels 1 and 10: a
#     program (/bin/true, started without a shell) and the shell's own ":" (through /bin/sh);
#   - its parts: the menu's end (Enter to the process gone) and the restart.
# Own time is a median less the floor's median. The first round is a warm-up and not counted.
# BASELINE=DIR adds the first frame, memory and round trips of another build (another version's
# build directory, say the one before a change) to the same rounds, for a before/after in one run.
# Usage: bash bench/start_and_launch.sh BUILD_DIR     (RUNS=30 rounds unless set)
RUNS=${RUNS:-30}
BASELINE=${BASELINE:-}
source "$(dirname "$0")/pty_common.bash" "$@"

SPLASH="Press any key"
PEER_ITEMS=(1 First 2 Second 3 Third)
PEER_MARK="Cancel" # the peers draw their buttons last

fresh=$(make_dir fresh)
level1=$(make_dir level1)
level10=$(make_dir level10)
make_state "$level1" 1 2 program.tpl
make_state "$level1" 1 3 shell.tpl
make_state "$level10" 10 1 program.tpl
make_state "$level10" 10 2 shell.tpl

# The floor writes the very bytes of tavorin-menu's first frame.
"$FF" -n 1 -W -C "$fresh" -o "$WORK/frame.bin" -m "$SPLASH" -- "$BUILD/tavorin-menu" >/dev/null
od -An -v -tx1 "$WORK/frame.bin" | awk '{ for (i = 1; i <= NF; i++) printf "0x%s,", $i; print "" }' \
  >"$WORK/frame.inc"
cc -O2 -static -I"$WORK" -o "$WORK/floor-frame" "$HERE/tools/floor_frame.c"
# The round trip's floor writes the very bytes of a level-10 round trip (its list once more).
"$FF" -n 1 -W -C "$level10" -p "cp program.tpl rtrn.tv" -o "$WORK/trip.bin" -m "true at level 10" \
  -k '\r' -m "true at level 10" -- "$BUILD/tavorin" "$level10" >/dev/null
od -An -v -tx1 "$WORK/trip.bin" | awk '{ for (i = 1; i <= NF; i++) printf "0x%s,", $i; print "" }' \
  >"$WORK/trip.inc"
cc -O2 -static -I"$WORK" -o "$WORK/floor-trip" "$HERE/tools/floor_trip.c"

have() { command -v "$1" >/dev/null 2>&1; }
CASES=(floor menu)
[ -x "$BUILD/tavorin-menu-shared-runtime" ] && CASES+=(menu_shared)
if have dialog; then CASES+=(dialog); else echo "note: dialog is not installed; its figures and the ratios to it are left out"; fi
if have whiptail; then CASES+=(whiptail); else echo "note: whiptail is not installed; its figures are left out"; fi
CASES+=(end1 end10 restart1 restart10 floortrip trip1 trip10 shelltrip1 shelltrip10)
if [ -n "$BASELINE" ]; then
  BASELINE=$(cd "$BASELINE" && pwd)
  CASES+=(base_menu base_trip1 base_trip10)
fi

# The first-frame arguments of a case, in ARGS.
case_args() {
  local level
  case $1 in
    floor) ARGS=(-r -m "$SPLASH" -- "$WORK/floor-frame") ;;
    menu) ARGS=(-r -C "$fresh" -m "$SPLASH" -- "$BUILD/tavorin-menu") ;;
    menu_shared) ARGS=(-r -C "$fresh" -m "$SPLASH" -- "$BUILD/tavorin-menu-shared-runtime") ;;
    dialog | whiptail) ARGS=(-r -m "$PEER_MARK" -- "$1" --menu "Pick one" 20 60 10 "${PEER_ITEMS[@]}") ;;
    end*) # Enter on the program item to the menu program's end: the launch and its files written
      # (the last run's rcmd.bat removed first, as the wrapper does, so it is not replaced)
      level=${1#end}
      ARGS=(-C "$WORK/level$level" -p "cp program.tpl rtrn.tv; rm -f rcmd.bat"
        -m "Run true at level $level" -k '\r' -e -- "$BUILD/tavorin-menu")
      ;;
    restart*)
      level=${1#restart}
      ARGS=(-C "$WORK/level$level" -p "cp program.tpl rtrn.tv" -m "Run true at level $level"
        -- "$BUILD/tavorin-menu")
      ;;
    floortrip)
      ARGS=(-m "true at level 10" -k '\r' -m "true at level 10" -- "$WORK/floor-trip")
      ;;
    base_menu) ARGS=(-r -C "$fresh" -m "$SPLASH" -- "$BASELINE/tavorin-menu") ;;
    base_trip*)
      level=${1#base_trip}
      ARGS=(-C "$WORK/level$level" -p "cp program.tpl rtrn.tv" -m "true at level $level" -k '\r'
        -m "true at level $level" -- "$BASELINE/tavorin" "$WORK/level$level")
      ;;
    trip* | shelltrip*)
      level=${1##*trip}
      local state=program.tpl
      [ "${1#shell}" != "$1" ] && state=shell.tpl
      ARGS=(-C "$WORK/level$level" -p "cp $state rtrn.tv" -m "true at level $level" -k '\r'
        -m "true at level $level" -- "$BUILD/tavorin" "$WORK/level$level")
      ;;
  esac
}

run_interleaved

known() { [ -e "$WORK/$1.runs" ]; }

floor_ms=$(med floor 1)
own() { calc "%.2f" "$(med "$1" 1) - $floor_ms"; }
dialog_ms=""
known dialog && dialog_ms=$(med dialog 1) && dialog_own=$(own dialog)
to_dialog() { [ -n "$dialog_ms" ] && ratio "$1" "$2" || echo "-"; }

echo "machine: $(nproc) cores, load average $load_before at the start and $load_after at the end"
echo "$RUNS interleaved runs of each case; medians; own = median less the floor's"
echo
printf '%-42s %9s %9s %10s\n' "first frame (process start to frame out)" "median" "own" "own ratio"
row() { # NAME LABEL
  known "$1" || return 0
  local m o
  m=$(med "$1" 1)
  o=$(own "$1")
  printf '%-42s %6.2f ms %6.2f ms %10s\n' "$2" "$m" "$o" "$(to_dialog "$o" "${dialog_own:-1}")"
}
printf '%-42s %6.2f ms\n' "floor (static C, the same frame)" "$floor_ms"
row menu "tavorin-menu"
row menu_shared "tavorin-menu, C++ runtime shared"
row dialog "dialog --menu"
row whiptail "whiptail --menu"
echo "  (target: tavorin-menu's own time <= 0.35 x dialog's)"
echo
printf '%-42s %9s %10s\n' "resident memory after the first frame" "VmRSS" "to dialog"
dialog_kb=""
known dialog && dialog_kb=$(med dialog 2)
mem_row() {
  known "$1" || return 0
  local kb
  kb=$(med "$1" 2)
  printf '%-42s %6.0f kB %10s\n' "$2" "$kb" "$([ -n "$dialog_kb" ] && ratio "$kb" "$dialog_kb" || echo -)"
}
mem_row floor "floor"
mem_row menu "tavorin-menu"
mem_row menu_shared "tavorin-menu, C++ runtime shared"
mem_row dialog "dialog --menu"
mem_row whiptail "whiptail --menu"
echo "  (target: tavorin-menu <= 0.7 x dialog)"
echo
printf '%-42s %9s %10s %9s %10s\n' "restart and launch round trip" "median" "to dialog" "own" "own ratio"
trip_floor_ms=$(med floortrip 1)
trip_row() { # NAME LABEL: own = less the round trip's floor, its ratio to dialog's own time
  local m o=""
  m=$(med "$1" 1)
  case $1 in trip* | shelltrip*) o=$(calc "%.2f" "$m - $trip_floor_ms") ;; esac
  printf '%-42s %6.2f ms %10s %9s %10s\n' "$2" "$m" "$(to_dialog "$m" "$dialog_ms")" \
    "${o:+$o ms}" "$([ -n "$o" ] && to_dialog "$o" "${dialog_own:-1}")"
}
trip_row restart1 "restart after a launch, level 1"
trip_row restart10 "restart after a launch, level 10"
printf '%-42s %6.2f ms %10s\n' "round trip floor (one static C process)" "$trip_floor_ms" \
  "$(to_dialog "$trip_floor_ms" "$dialog_ms")"
trip_row trip1 "round trip, level 1, program"
trip_row trip10 "round trip, level 10, program"
trip_row shelltrip1 "round trip, level 1, shell built-in"
trip_row shelltrip10 "round trip, level 10, shell built-in"
echo "  (target: the round trip <= 1.0 x dialog's first frame; own: less the round trip's floor,"
echo "   the key in, /bin/true started and waited for, the list out, against dialog's own time)"
echo
echo "where the program round trip goes (medians of this run; the middle part is the rest)"
part() { printf '  %-58s %6.2f ms\n' "$1" "$2"; }
for level in 1 10; do
  end=$(med "end$level" 1)
  restart=$(med "restart$level" 1)
  trip=$(med "trip$level" 1)
  echo " level $level"
  part "menu end: Enter to the process gone, launch files written" "$end"
  part "wrapper: script checked and run, /bin/true, menu started" "$(calc "%.2f" "$trip - $end - $restart")"
  part "menu restart: state read, walk down, list drawn" "$restart"
done

if [ -n "$BASELINE" ]; then
  echo
  echo "this build against the baseline ($BASELINE), in the same rounds"
  printf '%-42s %9s %9s %8s %10s %10s\n' "" "this" "baseline" "ratio" "this/dlg" "base/dlg"
  versus() { # LABEL UNIT THIS BASE DIALOG
    printf '%-42s %6.2f %-2s %6.2f %-2s %8s %10s %10s\n' "$1" "$3" "$2" "$4" "$2" "$(ratio "$3" "$4")" \
      "$([ -n "$5" ] && ratio "$3" "$5" || echo -)" "$([ -n "$5" ] && ratio "$4" "$5" || echo -)"
  }
  versus "first frame, own time" ms "$(own menu)" "$(own base_menu)" "${dialog_own:-}"
  versus "resident memory after the first frame" kB "$(med menu 2)" "$(med base_menu 2)" "$dialog_kb"
  versus "round trip, level 1, program" ms "$(med trip1 1)" "$(med base_trip1 1)" "$dialog_ms"
  versus "round trip, level 10, program" ms "$(med trip10 1)" "$(med base_trip10 1)" "$dialog_ms"
fi
