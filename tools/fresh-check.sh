#!/usr/bin/env bash
# The README's commands on a fresh, minimal Debian: makes one with debootstrap --variant=minbase in
# a temporary directory, puts a clone of this checkout's HEAD in it, installs only make, runs
# `make test` there as root and reports the result; then removes everything it made, mounts
# included, also when it is interrupted. Not part of `make test` or CI: it needs a few minutes and
# the Debian package mirror.
set -uo pipefail

usage() {
  cat <<'EOF'
usage: tools/fresh-check.sh [--release NAME] [--mirror URL] [--shell]
Run as root. Makes a minimal Debian (debootstrap --variant=minbase; the release of this machine,
else bookworm) in a temporary directory under $TMPDIR (else /var/tmp), clones this checkout into
it, installs make, runs `make test` there and reports the result, then removes it all.

The clone is of the current HEAD: commit what you want checked, uncommitted changes are not in it.

  --release NAME  the Debian release to make (default: this machine's)
  --mirror URL    the package mirror (default: this machine's apt source, else deb.debian.org)
  --shell         after the tests, a shell inside the minimal system (try `make run` there);
                  everything is removed when it ends
EOF
}

say() { printf 'fresh-check: %s\n' "$*"; }
die() {
  printf 'fresh-check: %s\n' "$*" >&2
  exit 1
}

release=""
mirror=""
shell=0
while [ $# -gt 0 ]; do
  case "$1" in
    --release) release=${2:-}; shift 2 || die "--release needs a name" ;;
    --mirror) mirror=${2:-}; shift 2 || die "--mirror needs a URL" ;;
    --shell) shell=1; shift ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done

checkout=$(cd "$(dirname "$0")/.." && pwd)

# The codename of this machine's Debian release; empty elsewhere.
host_release() {
  [ -r /etc/os-release ] || return 0
  (. /etc/os-release && [ "${ID:-}" = debian ] && printf '%s' "${VERSION_CODENAME:-}")
}

# The first Debian mirror this machine's apt uses, in either form of source file.
host_mirror() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -r "$f" ] && sed -nE 's#^URIs:[[:space:]]*([^[:space:]]*/debian)/?([[:space:]].*)?$#\1#p' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -r "$f" ] &&
      sed -nE 's#^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]*/debian)/?[[:space:]].*$#\2#p' "$f"
  done
}

# True when the mirror serves the release: its Release file answers (with curl, wget, or for an
# http mirror bash itself).
mirror_answers() (
  url="$1/dists/$2/Release"
  if command -v curl >/dev/null; then
    exec curl -fsI --max-time 20 "$url" >/dev/null
  elif command -v wget >/dev/null; then
    exec wget -q --spider --timeout=20 "$url"
  elif [[ "$url" == http://* ]]; then
    hostport=${url#http://}
    path=/${hostport#*/}
    hostport=${hostport%%/*}
    host=${hostport%%:*}
    port=${hostport#"$host"}
    port=${port#:}
    exec 3<>"/dev/tcp/$host/${port:-80}" || exit 1
    printf 'HEAD %s HTTP/1.1\r\nHost: %s\r\nConnection: close\r\n\r\n' "$path" "$host" >&3
    IFS= read -r -t 20 reply <&3 || exit 1
    [[ "$reply" == "HTTP/"*" 200"* ]]
  fi  # else nothing here can ask, and debootstrap will tell
)

# Prerequisites, each with what to do about it.
[ "$(id -u)" -eq 0 ] || die "run as root (it makes a chroot and mounts /proc, /sys and /dev in it)"
command -v git >/dev/null || die "git is needed to clone the checkout"
git -C "$checkout" rev-parse --verify -q HEAD >/dev/null || die "$checkout is not a git checkout with a commit"
[ -n "$release" ] || release=$(host_release)
[ -n "$release" ] || release=bookworm
[ -n "$mirror" ] || mirror=$(host_mirror | head -n 1)
[ -n "$mirror" ] || mirror=http://deb.debian.org/debian
if ! command -v debootstrap >/dev/null; then
  command -v apt-get >/dev/null || die "debootstrap is not installed, and there is no apt-get to install it"
  say "installing debootstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null ||
    { apt-get update -qq >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null; } ||
    die "cannot install debootstrap (apt-get install debootstrap)"
  command -v debootstrap >/dev/null || die "debootstrap is installed but not on the PATH ($PATH)"
fi
mirror_answers "$mirror" "$release" ||
  die "the mirror $mirror does not answer for $release (give another with --mirror URL)"
if [ -n "$(git -C "$checkout" status --porcelain --untracked-files=no)" ]; then
  say "note: uncommitted changes are not checked, only HEAD"
fi

work=""
root=""

# The mount points under the chroot, deepest first.
mounts_under() {
  local point rest
  [ -n "$root" ] || return 0
  while read -r _ point rest; do
    point=$(printf '%b' "$point")  # /proc/mounts writes blanks as \040
    [[ "$point" == "$root" || "$point" == "$root"/* ]] && printf '%s\n' "$point"
  done </proc/mounts | sort -r
}

# Processes whose root is the chroot: what the tests or a shell left running there.
processes_inside() {
  local p link
  for p in /proc/[0-9]*; do
    link=$(readlink "$p/root" 2>/dev/null) || continue
    [ "$link" = "$root" ] && printf '%s\n' "${p#/proc/}"
  done
}

# Ends the processes of a list (a command that prints their ids): TERM, then KILL for those left.
end_processes() {
  local pids i
  pids=$($1)
  [ -n "$pids" ] || return 0
  # shellcheck disable=SC2086  # one id a word
  kill -TERM $pids 2>/dev/null
  for ((i = 0; i < 50; i++)); do
    pids=$($1)
    [ -z "$pids" ] && return 0
    sleep 0.1
  done
  # shellcheck disable=SC2086
  kill -KILL $pids 2>/dev/null
}

# The long steps run in a session of their own, waited for here: an interrupt reaches the trap at
# once (not when the step ends), and the cleanup ends the step's whole process group.
step_pid=""
step() {
  local status
  setsid "$@" &
  step_pid=$!
  wait "$step_pid"
  status=$?
  step_pid=""
  return "$status"
}
# The processes of the running step's group (the fifth field of /proc/PID/stat, after the name).
step_group() {
  local p stat fields
  [ -n "$step_pid" ] || return 0
  for p in /proc/[0-9]*; do
    read -r stat 2>/dev/null <"$p/stat" || continue
    read -r -a fields <<<"${stat##*) }"
    [ "${fields[2]}" = "$step_pid" ] && printf '%s\n' "${p#/proc/}"
  done
}

cleanup() {
  local status=$? point i left
  trap - EXIT
  trap '' INT TERM  # the cleanup itself is not cut short
  [ -n "$work" ] || exit "$status"
  local since=$SECONDS
  end_processes step_group
  if [ -n "$root" ] && [ -d "$root" ]; then
    end_processes processes_inside
    # Deepest first; a mount still busy after a few tries is detached instead.
    while IFS= read -r point; do
      for ((i = 0; i < 5; i++)); do
        umount "$point" 2>/dev/null && break
        sleep 0.2
      done
      mountpoint -q "$point" 2>/dev/null && umount -l "$point" 2>/dev/null
    done < <(mounts_under)
  fi
  left=$(mounts_under)
  if [ -n "$left" ]; then
    printf 'fresh-check: still mounted, so %s is left in place:\n%s\n' "$work" "$left" >&2
    exit 1
  fi
  # --one-file-system: never into anything mounted there after the check above.
  rm -rf --one-file-system "$work"
  if [ -e "$work" ]; then
    say "could not remove all of $work" >&2
  else
    say "removed all it made ($((SECONDS - since)) s)"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'say "interrupted: removing what it made" >&2; exit 130' INT
trap 'say "ended: removing what it made" >&2; exit 143' TERM

started=$(date +%s)
work=$(mktemp -d "${TMPDIR:-/var/tmp}/tavorin-fresh.XXXXXX") || die "cannot make a temporary directory"
# Its real path, as /proc names mounts and the processes' roots.
work=$(realpath "$work") && root="$work/root" || die "cannot resolve $work"
log="$work/debootstrap.log"
say "making a minimal Debian $release from $mirror in $root"
if ! step debootstrap --variant=minbase "$release" "$root" "$mirror" >"$log" 2>&1 </dev/null; then
  tail -n 20 "$log" >&2
  die "debootstrap failed (above, the end of its log)"
fi

made=$(date +%s)
say "cloning $(git -C "$checkout" rev-parse --short HEAD) into /root/tavorin"
git clone -q --no-checkout "$checkout" "$root/root/tavorin" &&
  git -C "$root/root/tavorin" fetch -q "$checkout" HEAD &&
  git -C "$root/root/tavorin" checkout -q --detach FETCH_HEAD || die "cannot clone $checkout"

# What a chroot needs to be a working system: its own /proc, /sys, the devices and pseudo
# terminals (tmux and the tests' terminals), shared memory. Services are not started in it.
mount -t proc proc "$root/proc" &&
  mount -t sysfs sysfs "$root/sys" &&
  mount --bind /dev "$root/dev" &&
  mount --bind /dev/pts "$root/dev/pts" &&
  { [ ! -d "$root/dev/shm" ] || mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"; } ||
  die "cannot mount /proc, /sys and /dev in the chroot"
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"

# A command in the chroot, with a login's environment as root in a terminal.
inside=(chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash
  TERM="${TERM:-xterm-256color}" PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)

say "installing make"
step "${inside[@]}" sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq make' \
  >"$work/make.log" 2>&1 </dev/null || { tail -n 20 "$work/make.log" >&2; die "cannot install make in the chroot"; }

say "make test"
# shellcheck disable=SC2016  # expanded by that bash
step bash -o pipefail -c '"$@" 2>&1 | tee "$0"' "$work/test.log" \
  "${inside[@]}" sh -c 'cd /root/tavorin && make test' </dev/null
result=$?
ended=$(date +%s)
took="$((ended - started)) s (the minimal system $((made - started)) s, then make and make test $((ended - made)) s)"

summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$work/test.log" | tail -n 1)
if [[ "$summary" =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
  failed=${BASH_REMATCH[1]}
  counts="$((BASH_REMATCH[2] - failed)) passed, $failed failed"
else
  counts="no test summary (the dependency check or the build failed before the tests; above)"
fi
if [ "$result" -eq 0 ]; then
  say "PASSED on a minimal Debian $release: $counts, in $took"
else
  sed -n '/^The following tests FAILED:/,/^Errors while running/p' "$work/test.log" >&2
  say "FAILED on a minimal Debian $release: $counts, in $took"
fi

if [ "$shell" -eq 1 ] && [ -t 0 ]; then
  say "a shell in the minimal system, in /root/tavorin (exit to remove it all)"
  # Ctrl-C belongs to the shell and what runs in it; a trap, not an ignored signal, so that the
  # programs started there get it as usual.
  trap : INT
  "${inside[@]}" sh -c 'cd /root/tavorin && exec bash -i' || true
elif [ "$shell" -eq 1 ]; then
  say "no shell: there is no terminal to give it"
fi
exit "$result"
