#!/usr/bin/env bash
# Checks that the source tree keeps its floors: every file under SRC (default: src) includes only
# headers of its own folder or of the folders below it, and no two folders include each other.
# Prints each offending include as FILE:LINE and exits 1; exits 0 when the tree is clean.
# Usage: check-layers.sh [SRC]
set -uo pipefail

src="${1:-src}"
floors=(console core screens commands shell)  # lowest floor first

rank_of() {
  local i
  for i in "${!floors[@]}"; do
    [ "${floors[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}

failures=0
declare -A uses  # "from to" -> first include seen, for the mutual-include report

report() {
  echo "$1" >&2
  failures=$((failures + 1))
}

while IFS= read -r file; do
  rel="${file#"$src"/}"
  folder="${rel%%/*}"
  if [ "$folder" = "$rel" ]; then
    report "$file: not inside a floor (${floors[*]})"
    continue
  fi
  from=$(rank_of "$folder")
  [ "$from" -lt 0 ] && report "$file: folder '$folder' is not a floor (${floors[*]})"
  while IFS=: read -r line target; do
    target_folder="${target%%/*}"
    [ "$target_folder" = "$target" ] && continue  # a header beside the file
    [ -d "$src/$target_folder" ] || continue      # not one of ours
    to=$(rank_of "$target_folder")
    [ "$target_folder" = "$folder" ] && continue
    [ -n "${uses["$folder $target_folder"]:-}" ] || uses["$folder $target_folder"]="$file:$line"
    [ "$from" -lt 0 ] && continue  # already reported
    if [ "$to" -lt 0 ]; then
      report "$file:$line: includes \"$target\" from '$target_folder', which is not a floor"
    elif [ "$to" -gt "$from" ]; then
      report "$file:$line: includes \"$target\" from '$target_folder', a floor above '$folder'"
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
             sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/')
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

for pair in "${!uses[@]}"; do
  read -r a b <<<"$pair"
  [[ "$a" < "$b" ]] || continue
  if [ -n "${uses["$b $a"]:-}" ]; then
    report "folders '$a' and '$b' include each other: ${uses["$pair"]} and ${uses["$b $a"]}"
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures include(s) break the floors ${floors[*]} (lowest first)" >&2
  exit 1
fi
