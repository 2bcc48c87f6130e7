#!/usr/bin/env bash
# The prerequisite check away from Debian: with no dpkg-query on PATH it looks for the commands
# themselves, passes when they are there and names the one that is missing.
# Usage: test_check_deps.sh CHECK_DEPS_SCRIPT
set -uo pipefail
check="$1"
stub=$(mktemp -d)
trap 'rm -rf "$stub"' EXIT
failed=0

# A PATH of links to the real commands the check and the build target use, dpkg-query left out.
for cmd in bash cmake ninja c++ make mktemp rm printf; do
  real=$(command -v "$cmd") && ln -s "$real" "$stub/$cmd"
done

out=$(env -u CXX PATH="$stub" bash "$check" build 2>&1)
[ $? -eq 0 ] || { echo "FAILED: every command there, yet: $out" >&2; failed=1; }

rm "$stub/ninja"
out=$(env -u CXX PATH="$stub" bash "$check" build 2>&1)
rc=$?
if [ $rc -eq 0 ] || ! grep -q 'the command ninja' <<<"$out"; then
  echo "FAILED: ninja missing: status $rc, output: $out" >&2
  failed=1
fi

[ "$failed" -eq 0 ] && echo "check-deps: all checks passed"
exit "$failed"
