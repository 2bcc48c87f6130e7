#!/usr/bin/env bash
# The floor check on small trees: a clean tree passes; an upward include, a program using the
# menu's upper floors or the other program, two folders including each other, and a file outside
# the floors each fail with the file and line named.
set -uo pipefail
check="$1"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failed=0

tree() {  # tree NAME FILE=INCLUDE ...: a fresh src/ with one include per file
  local dir="$root/$1/src"
  shift
  mkdir -p "$dir"/{system,console,core,screens,commands,shell,wrapper,datatool}
  local entry
  for entry in "$@"; do
    mkdir -p "$dir/$(dirname "${entry%%=*}")"
    printf '// test\n#include "%s"\n' "${entry#*=}" >>"$dir/${entry%%=*}"
  done
  echo "$dir"
}

expect() {  # expect STATUS PATTERN NAME FILE=INCLUDE ...
  local status="$1" pattern="$2" name="$3"
  shift 3
  local dir out rc
  dir=$(tree "$name" "$@")
  out=$(bash "$check" "$dir" 2>&1)
  rc=$?
  if [ "$rc" -ne "$status" ] || ! grep -q -- "$pattern" <<<"$out"; then
    echo "FAIL $name: status $rc (want $status), output:"
    echo "$out"
    failed=1
  else
    echo "ok   $name"
  fi
}

expect 0 '' clean \
  core/a.h=console/x.h screens/b.cpp=core/a.h commands/c.cpp=screens/b.h shell/d.cpp=commands/c.h \
  shell/e.cpp=console/x.h core/f.cpp=core/a.h core/g.cpp=vector console/h.h=system/y.h \
  wrapper/w.cpp=core/a.h datatool/t.cpp=console/x.h
expect 1 'src/core/a.h:2: includes "screens/b.h"' upward core/a.h=screens/b.h
expect 1 'src/system/os.h:2: includes "console/x.h"' system_is_lowest system/os.h=console/x.h
expect 1 'src/wrapper/main.cpp:2: includes "shell/s.h"' wrapper_on_shell wrapper/main.cpp=shell/s.h
expect 1 'src/datatool/main.cpp:2: includes "wrapper/w.h"' programs_apart datatool/main.cpp=wrapper/w.h
expect 1 'src/screens/b.cpp:2: includes "shell/s.h"' two_floors_up screens/b.cpp=shell/s.h
expect 1 "folders 'items' and 'dialogs' include each other\|folders 'dialogs' and 'items' include each other" \
  mutual items/v.cpp=dialogs/w.h dialogs/w.cpp=items/v.h
expect 1 'src/main.cpp: not inside a floor' top_level main.cpp=shell/s.h
exit $failed
