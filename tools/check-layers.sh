#!/usr/bin/env bash
# Checks that the source tree keeps its floors: every .cpp and .h under SRC (default: src) includes
# only headers of its own folder or of the folders it stands on, and no two folders include each
# other. The menu's floors stack, lowest first; the wrapper and the data tool are programs of their
# own that stand on the lower floors only.
# Prints each offending include as FILE:LINE and exits 1; exits 0 when the tree is clean.
# Usage: check-layers.sh [SRC]
set -uo pipefail

src="${1:-src}"
floors=(system console core screens commands shell wrapper datatool)
declare -A below=(
  [system]=""
  [console]="system"
  [core]="system console"
  [screens]="system console core"
  [commands]="system console core screens"
  [shell]="system console core screens commands"
  [wrapper]="system console core"
  [datatool]="system console core"
)

is_floor() { [ -n "${below[$1]+set}" ]; }
may_use() {  # may_use FROM TO
  local f
  for f in ${below[$1]}; do [ "$f" = "$2" ] && return 0; done
  return 1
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
  known=1
  is_floor "$folder" || { report "$file: folder '$folder' is not a floor (${floors[*]})"; known=0; }
  while IFS=: read -r line target; do
    target_folder="${target%%/*}"
    [ "$target_folder" = "$target" ] && continue  # a header beside the file
    [ -d "$src/$target_folder" ] || continue      # not one of ours
    [ "$target_folder" = "$folder" ] && continue
    [ -n "${uses["$folder $target_folder"]:-}" ] || uses["$folder $target_folder"]="$file:$line"
    [ "$known" -eq 1 ] || continue  # already reported
    if ! is_floor "$target_folder"; then
      report "$file:$line: includes \"$target\" from '$target_folder', which is not a floor"
    elif ! may_use "$folder" "$target_folder"; then
      report "$file:$line: includes \"$target\" from '$target_folder'; '$folder' stands on: ${below[$folder]:-nothing}"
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
  echo "check-layers: $failures include(s) break the floors (${floors[*]})" >&2
  exit 1
fi
