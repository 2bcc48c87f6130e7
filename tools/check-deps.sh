#!/usr/bin/env bash
# Checks the Debian packages a target needs. As root, installs what is missing; otherwise names
# the exact command to run. Usage: check-deps.sh build|test|bench
set -euo pipefail

want=(cmake ninja-build g++ make)
case "${1:-build}" in
  build) ;;
  test) want+=(libgtest-dev libgmock-dev tmux) ;;
  bench) want+=(libbenchmark-dev tmux dialog whiptail) ;;
  *) echo "usage: $0 build|test|bench" >&2; exit 2 ;;
esac

missing=()
for pkg in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
