#!/usr/bin/env bash
# Where the launch round trip's time goes: the round trip of bench/start_and_launch.sh (Enter on
# the level-1 item that runs /bin/true, through the wrapper, until the list is back) run RUNS
# times under perf, which records every system call, process exec and process exit of the machine
# (tracepoints, so no process is slowed by a tracer attached to it; each system call costs about a
# microsecond more); only the timer's own process tree is looked at, as other programs, other
# menus too, may be running. The parts are cut at those events, medians over the runs:
#   1  Enter read by the menu -> the menu process gone (launch files written; fsync's share shown)
#   2  the menu gone -> the wrapper's wait returns (the process torn down, SIGCHLD delivered)
#   3  the wrapper: the script read, checked and removed, the line prepared, the program spawned
#      and its exec done
#   4  the program (/bin/true) from its exec to its exit
#   5  the program gone -> the wrapper's wait returns
#   6  the wrapper: the next loop (cls, the stale script removed, the script channel), the menu
#      spawned and its exec done
#   7  the menu from its exec to its first frame written
# Not run by make bench: it needs perf (linux-perf) and the rights for system-wide tracepoints.
# Usage: bash bench/tools/trip_timeline.sh BUILD_DIR [RUNS]
RUNS=${2:-15}
source "$(dirname "$0")/../pty_common.bash" "$1"

d=$(make_dir level1)
make_state "$d" 1 2 program.tpl
perf record -q -a -m 4M -o "$WORK/trace.data" \
  -e raw_syscalls:sys_enter,raw_syscalls:sys_exit,sched:sched_process_exec,sched:sched_process_exit \
  -e sched:sched_process_fork \
  -- "$FF" -n "$RUNS" -C "$d" -p "cp program.tpl rtrn.tv" -m "true at level 1" -k '\r' \
  -m "true at level 1" -- "$BUILD/tavorin" "$d"

# One line per part and run ("PART MS"), then the medians.
perf script -i "$WORK/trace.data" -F comm,pid,time,event,trace 2>/dev/null | awk -v ff="$FF" '
  function ms(t) { return t * 1000 }
  {
    comm = $1; pid = $2; t = $3; sub(":", "", t); t = ms(t); ev = $4
  }
  # The timer and what it starts.
  ev == "sched:sched_process_exec:" && !root && index($0, "filename=" ff " ") { root = pid; ours[pid] = 1 }
  ev == "sched:sched_process_fork:" && (pid in ours) && match($0, /child_pid=[0-9]+/) {
    ours[substr($0, RSTART + 10, RLENGTH - 10)] = 1; next
  }
  !(pid in ours) || (comm != "tavorin" && comm != "tavorin-menu" && comm != "true") { next }
  ev == "raw_syscalls:sys_enter:" {
    start[pid] = t; nr[pid] = $6; arg0[pid] = $7; next
  }
  ev == "raw_syscalls:sys_exit:" {
    if (!(pid in start)) next
    n = nr[pid]; ret = $NF; dur = t - start[pid]; a0 = arg0[pid]; delete start[pid]
    # A key read starts a trip; one whose events were lost on the way is dropped for the next.
    if (comm == "tavorin-menu" && n == 0 && a0 == "(0," && ret == 1) {
      t0 = t; menu = pid; fs = 0; state = 1
    } else if (state == 1 && pid == menu && n == 74) {
      fs += dur
    } else if (state == 2 && comm == "tavorin" && n == 61 && ret == menu) {
      woke = t; state = 3
    } else if (state == 5 && comm == "tavorin" && n == 61 && ret == prog) {
      woke2 = t; state = 6
    } else if (state == 7 && pid == next_menu && n == 1 && ret > 2000) {
      printf "1 %.3f\n1f %.3f\n2 %.3f\n3 %.3f\n4 %.3f\n5 %.3f\n6 %.3f\n7 %.3f\nT %.3f\n", \
        gone - t0, fs, woke - gone, exec1 - woke, end1 - exec1, woke2 - end1, exec2 - woke2, \
        t - exec2, t - t0
      state = 0
    }
    next
  }
  ev == "sched:sched_process_exit:" && state == 1 && pid == menu { gone = t; state = 2; next }
  ev == "sched:sched_process_exec:" && state == 3 && $0 !~ /tavorin-menu/ { exec1 = t; prog = pid; state = 4; next }
  ev == "sched:sched_process_exit:" && state == 4 && pid == prog { end1 = t; state = 5; next }
  ev == "sched:sched_process_exec:" && state == 6 && $0 ~ /tavorin-menu/ { exec2 = t; next_menu = pid; state = 7; next }
' >"$WORK/parts"

label() {
  case $1 in
    1) echo "1 Enter -> the menu process gone" ;;
    1f) echo "    of which fsync" ;;
    2) echo "2 the menu gone -> the wrapper awake" ;;
    3) echo "3 script checked, program spawned, exec done" ;;
    4) echo "4 the program (/bin/true) runs" ;;
    5) echo "5 the program gone -> the wrapper awake" ;;
    6) echo "6 next loop, the menu spawned, exec done" ;;
    7) echo "7 the menu's exec -> first frame written" ;;
    T) echo "  Enter -> first frame (the whole trip)" ;;
  esac
}
echo "round trip, level 1, /bin/true: $(grep -c '^T ' "$WORK/parts") runs traced"
for part in 1 1f 2 3 4 5 6 7 T; do
  awk -v p="$part" '$1 == p { print $2 }' "$WORK/parts" | sort -n | awk -v l="$(label "$part")" '
    { v[NR] = $1 } END { if (NR) printf "  %-48s %6.3f ms\n", l, v[int((NR + 1) / 2)] }'
done
