#!/usr/bin/env bash
# The Debian package: built with CPack from the build directory, it holds the programs, the default
# data files, the man pages and the copyright in their Debian places, names its dependencies,
# recommends what makes the starter menu nicer, and its tavorin runs from a root unpacked with
# dpkg -x.
# Usage: test_package.sh BUILD_DIR. Exits 77 (skipped) where the Debian tools are not installed.
set -uo pipefail
build=$(cd "$1" && pwd)
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

if ! cpack -G DEB -B "$tmp/out" --config "$build/CPackConfig.cmake" \
  -D CPACK_PACKAGING_INSTALL_PREFIX=/usr >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log" >&2
  echo "FAILED: cpack" >&2
  exit 1
fi
deb=$(ls "$tmp"/out/*.deb)
version=$("$build/tavorin" --version | head -1)

contents=$(dpkg-deb -c "$deb")
for f in usr/bin/tavorin usr/bin/tavorin-data usr/libexec/tavorin/tavorin-menu \
  usr/share/tavorin/color.tv usr/share/tavorin/help.tv usr/share/tavorin/starter/LIST.TV \
  usr/share/tavorin/starter/001/LIST.TV usr/share/tavorin/starter/edit.bat \
  usr/share/man/man1/tavorin.1.gz \
  usr/share/man/man1/tavorin-data.1.gz usr/share/man/man5/tavorin.5.gz \
  usr/share/doc/tavorin/copyright usr/share/doc/tavorin/changelog.gz \
  usr/share/applications/tavorin.desktop usr/share/bash-completion/completions/tavorin \
  usr/share/bash-completion/completions/tavorin-data; do
  grep -qE " \./$f\$" <<<"$contents" || fail "$f not in the package"
done
grep -qE '^-rwxr-xr-x root/root .* \./usr/bin/tavorin$' <<<"$contents" ||
  fail "usr/bin/tavorin is not an executable owned by root"
! grep -q 'usr/local' <<<"$contents" || fail "files under usr/local"
! grep -qF '.tavorin.lock' <<<"$contents" || fail "a lock file in the package"

[ "$(dpkg-deb -f "$deb" Package)" = tavorin ] || fail "package name"
[ "tavorin $(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version is not the program's"
# Each field read whole before it is searched: grep -q would end the pipe early.
depends=$(dpkg-deb -f "$deb" Depends)
description=$(dpkg-deb -f "$deb" Description)
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/tavorin/copyright)
grep -q 'libc6' <<<"$depends" || fail "no dependency on libc6"
# The pager, editor and procps the starter menu uses where they are, recommended, never required.
recommends=$(dpkg-deb -f "$deb" Recommends)
for want in less sensible-utils 'nano | editor' procps; do
  [[ ", $recommends, " == *", $want, "* ]] || fail "Recommends lacks $want: $recommends"
  [[ ", $depends, " != *", $want, "* ]] || fail "Depends names $want: $depends"
done
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
grep -q 'menu launcher' <<<"$description" || fail "no description"
grep -q 'Expat' <<<"$copyright" || fail "copyright names no licence"

dpkg -x "$deb" "$tmp/root"
top=$(gzip -dc "$tmp/root/usr/share/doc/tavorin/changelog.gz" | head -1)
[ "$top" = "tavorin (${version#tavorin }) unstable; urgency=medium" ] ||
  fail "the changelog's newest entry is not for this version: $top"
[ "$("$tmp/root/usr/bin/tavorin" --version | head -1)" = "$version" ] ||
  fail "the unpacked tavorin does not answer --version"
[ "$("$tmp/root/usr/bin/tavorin-data" --version | head -1)" = "tavorin-data ${version#tavorin }" ] ||
  fail "the unpacked tavorin-data does not answer --version"

desktop="$tmp/root/usr/share/applications/tavorin.desktop"
grep -qx 'Terminal=true' "$desktop" || fail "the desktop entry does not ask for a terminal"
grep -qx 'Exec=tavorin' "$desktop" || fail "the desktop entry does not start tavorin"
# The completions offer the commands and options.
complete_words() {  # complete_words COMPLETION-FILE FUNCTION WORD...: what bash offers last
  bash -c 'source "$1"; shift; f=$1; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); "$f";
           printf "%s\n" "${COMPREPLY[@]}"' _ "$@"
}
comp="$tmp/root/usr/share/bash-completion/completions"
grep -qx -- '--no-mouse' <(complete_words "$comp/tavorin" _tavorin tavorin --no) ||
  fail "tavorin's completion does not offer --no-mouse"
grep -qx 'dump-menu' <(complete_words "$comp/tavorin-data" _tavorin_data tavorin-data dump-m) ||
  fail "tavorin-data's completion does not offer dump-menu"

[ "$failed" -eq 0 ] && echo "package: all checks passed"
exit "$failed"
