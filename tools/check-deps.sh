#!/usr/bin/env bash
# Checks what a target needs. On Debian it checks the packages; as root it installs what is
# missing, otherwise it names the exact command to run. Elsewhere (no dpkg-query) it checks the
# commands on PATH and the CMake packages instead, and names what is missing.
# Usage: check-deps.sh build|test|bench|package
set -euo pipefail

packages=(cmake ninja-build g++ make)
commands=(cmake ninja "${CXX:-c++}" make)
cmake_packages=()
case "${1:-build}" in
  build) ;;
  # procps: pgrep, which the end-to-end tests use; groff-base: the man page check; dpkg-dev and
  # file: the Debian package test (dpkg-shlibdeps finds the package's dependencies).
  test)
    packages+=(libgtest-dev libgmock-dev tmux procps groff-base dpkg-dev file)
    commands+=(tmux pgrep groff gzip)
    cmake_packages+=(GTest)
    ;;
  bench)
    packages+=(libbenchmark-dev tmux procps dialog whiptail)
    commands+=(tmux pgrep dialog whiptail)
    cmake_packages+=(benchmark)
    ;;
  package)
    packages+=(dpkg-dev file)
    commands+=(dpkg-deb dpkg-shlibdeps file gzip)
    ;;
  *) echo "usage: $0 build|test|bench|package" >&2; exit 2 ;;
esac

# True when a throw-away CMake project finds the package.
cmake_finds() {
  local dir rc
  dir=$(mktemp -d)
  printf 'cmake_minimum_required(VERSION 3.20)\nproject(probe CXX)\nfind_package(%s REQUIRED)\n' \
    "$1" >"$dir/CMakeLists.txt"
  cmake -S "$dir" -B "$dir/build" >/dev/null 2>&1 && rc=0 || rc=1
  rm -rf "$dir"
  return $rc
}

if ! command -v dpkg-query >/dev/null; then
  missing=()
  for cmd in "${commands[@]}"; do
    command -v "$cmd" >/dev/null || missing+=("the command $cmd")
  done
  for pkg in "${cmake_packages[@]}"; do
    cmake_finds "$pkg" || missing+=("the CMake package $pkg")
  done
  [ ${#missing[@]} -eq 0 ] && exit 0
  echo "Not a Debian system, and these are missing:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  echo "Install them with your system's package manager." >&2
  exit 1
fi

missing=()
for pkg in "${packages[@]}"; do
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
