#!/usr/bin/env bash
# The man pages: clean for groff's warnings (and mandoc's lint where it is installed), every
# command-line option and command of a program's --help documented in its page, and every file
# of a menu directory in tavorin(5).
# Usage: test_man_pages.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

for page in tavorin.1 tavorin-data.1 tavorin.5; do
  out=$(groff -ww -z -man -Tutf8 "$build/man/$page" 2>&1)
  [ -z "$out" ] || fail "groff warns about $page: $out"
  if command -v mandoc >/dev/null; then
    out=$(mandoc -T lint -W warning "$build/man/$page" 2>&1)
    [ -z "$out" ] || fail "mandoc warns about $page: $out"
  fi
done

# The words of a page as it reads, hyphens and all.
page_text() { groff -man -Tutf8 -P-cbou "$build/man/$1" 2>/dev/null | sed 's/‐/-/g'; }

documented() {  # documented PAGE WORD...
  local page=$1 text word
  shift
  text=$(page_text "$page")
  for word in "$@"; do
    grep -qF -- "$word" <<<"$text" || fail "$page does not mention $word"
  done
}

for program in tavorin tavorin-data; do
  mapfile -t words < <("$build/$program" --help | grep -oE -- '--[a-z-]+|\b(build|dump)-[a-z]+' |
    sort -u)
  [ ${#words[@]} -gt 0 ] || fail "no options found in $program --help"
  documented "$program.1" "${words[@]}"
done
documented tavorin.1 NO_COLOR TERM COLORTERM XDG_DATA_HOME "EXIT STATUS"
documented tavorin.5 LIST.TV rtrn.tv color.tv help.tv cut.tv cpy.tv bookmark.tv rcmd.bat

[ "$failed" -eq 0 ] && echo "man pages: all checks passed"
exit "$failed"
