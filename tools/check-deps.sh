#!/usr/bin/env bash
# Checks what a target needs. On Debian it checks the packages; as root it installs what is
# missing, otherwise it names the exact command to run. Elsewhere (no dpkg-query) it checks the
# commands on PATH and the CMake packages instead, and names what is missing. The benchmarks'
# peers (dialog, whiptail, fzf) are optional: when they cannot be had, the benchmarks leave them out,
# and this says so. Usage: check-deps.sh build|test|bench|package|fuzz
set -euo pipefail

packages=(cmake ninja-build g++ make)
commands=(cmake ninja "${CXX:-c++}" make)
cmake_packages=()
optional_packages=()
optional_commands=()
case "${1:-build}" in
  build) ;;
  # procps: pgrep, which the end-to-end tests use; screen: the end-to-end test of the program
  # inside GNU screen; groff-base: the man page check; dpkg-dev and file: the Debian package test
  # (dpkg-shlibdeps finds the package's dependencies).
  test)
    packages+=(libgtest-dev libgmock-dev tmux screen procps groff-base dpkg-dev file)
    commands+=(tmux screen pgrep groff gzip)
    cmake_packages+=(GTest)
    ;;
  bench)
    packages+=(libbenchmark-dev tmux procps)
    commands+=(tmux pgrep)
    optional_packages+=(dialog whiptail fzf)
    optional_commands+=(dialog whiptail fzf)
    cmake_packages+=(benchmark)
    ;;
  package)
    packages+=(dpkg-dev file)
    commands+=(dpkg-deb dpkg-shlibdeps file gzip)
    ;;
  fuzz)  # libFuzzer and the sanitizers of the default clang
    packages+=(clang libclang-rt-dev)
    commands+=(clang clang++)
    ;;
  *) echo "usage: $0 build|test|bench|package|fuzz" >&2; exit 2 ;;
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

# The optional ones that are missing, named once.
note_skipped() {
  [ $# -eq 0 ] && return 0
  echo "Note: $* not installed; the benchmarks leave them out" >&2
}

if ! command -v dpkg-query >/dev/null; then
  skipped=()
  for cmd in ${optional_commands[@]+"${optional_commands[@]}"}; do
    command -v "$cmd" >/dev/null || skipped+=("$cmd")
  done
  note_skipped ${skipped[@]+"${skipped[@]}"}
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

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=()
for pkg in "${packages[@]}" ${optional_packages[@]+"${optional_packages[@]}"}; do
  installed "$pkg" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || true
fi
required=() skipped=()
for pkg in "${missing[@]}"; do
  installed "$pkg" && continue
  if [[ " ${optional_packages[*]-} " == *" $pkg "* ]]; then skipped+=("$pkg"); else required+=("$pkg"); fi
done
if [ ${#skipped[@]} -gt 0 ]; then
  note_skipped "${skipped[@]}"
  echo "(install them with: sudo apt-get install ${skipped[*]})" >&2
fi
if [ ${#required[@]} -gt 0 ]; then
  echo "Missing packages: ${required[*]}" >&2
  echo "Install them with: sudo apt-get install ${required[*]}" >&2
  exit 1
fi
exit 0
