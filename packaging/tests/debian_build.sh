#!/usr/bin/env bash
# The package as Debian builds it, held against the one `make deb` makes:
# apt-get resolves the build dependencies of a copy of the tree's files,
# dpkg-buildpackage builds it there (source and binary, the tests run unless
# DEB_BUILD_OPTIONS says nocheck), and then both packages must hold the same
# files with the same modes and the same control fields, and lintian
# --pedantic, info and experimental tags included, must find nothing in
# either (what remains is overridden in debian/, with the reason).
#
#   packaging/tests/debian_build.sh [WORK_DIR]   (default build-deb/debian-build)
# JOBS limits the parallel jobs (all cores by default). Exit 77: the tools
# are missing (scripts/bootstrap --with-deb installs them).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=${1:-$root/build-deb/debian-build}
jobs=${JOBS:-$(nproc)}
for tool in dpkg-buildpackage dh lintian apt-get git; do
  command -v "$tool" > /dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
rm -rf "$work"
copy=$work/quintavera-$version
mkdir -p "$copy"

make -C "$root" --no-print-directory deb JOBS="$jobs" > "$work/make-deb.log" 2>&1 ||
  { tail -n 30 "$work/make-deb.log"; fail "make deb failed (all of it in $work/make-deb.log)"; }
ours=$root/build-deb/packages/quintavera_${version}_${arch}.deb
[[ -f $ours ]] || fail "make deb made no $ours"

# The files a clone holds, with the changes not yet committed.
(cd "$root" && git ls-files -z -co --exclude-standard) |
  (cd "$root" && while IFS= read -r -d '' f; do [[ -e $f ]] && printf '%s\0' "$f"; done) |
  tar -C "$root" --null -T - -cf - | tar -C "$copy" -xf -

(cd "$copy" && apt-get -s build-dep ./ > "$work/build-dep.log" 2>&1) ||
  { cat "$work/build-dep.log"; fail "apt-get build-dep ./ cannot resolve debian/control"; }
(cd "$copy" && DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-} parallel=$jobs" \
  dpkg-buildpackage -us -uc > "$work/dpkg-buildpackage.log" 2>&1) ||
  { tail -n 40 "$work/dpkg-buildpackage.log"; fail "dpkg-buildpackage failed (all of it in $work/dpkg-buildpackage.log)"; }
theirs=$work/quintavera_${version}_${arch}.deb
changes=$work/quintavera_${version}_${arch}.changes
[[ -f $theirs && -f $changes ]] || fail "dpkg-buildpackage made no $theirs"

# The same files, modes and owners (CPack leaves out the entry of "./").
contents() { dpkg-deb -c "$1" | awk '$6 != "./" { print $1, $2, $6 }'; }
diff <(contents "$ours") <(contents "$theirs") ||
  fail "the files differ (< make deb, > dpkg-buildpackage)"
# Neither package names the tree it was built in: an installed program
# never looks into a build tree.
for built in "$ours=$root/build-deb" "$theirs=$copy"; do
  deb=${built%%=*} tree=${built#*=}
  rm -rf "$work/unpacked" && dpkg-deb -x "$deb" "$work/unpacked"
  named=$(grep -rlF "$tree" "$work/unpacked" || true)
  [[ -z $named ]] || fail "$(basename "$deb") names its build tree $tree in: $named"
done
# The same fields with the same values; the installed size differs by the
# debug links dh_strip adds.
fields() {
  dpkg-deb -f "$1" | grep -o '^[A-Za-z-]*:' | grep -vx 'Installed-Size:' | LC_ALL=C sort
  dpkg-deb -f "$1" Package Version Architecture Maintainer Section Priority Depends Suggests \
    Description
}
diff <(fields "$ours") <(fields "$theirs") ||
  fail "the control fields differ (< make deb, > dpkg-buildpackage)"

lintian -I -E --pedantic --fail-on none "$ours" "$changes" > "$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian could not check the packages"; }
# Compiled code can spell a misspelt word by chance (three bytes of a
# function's code): a spelling tag of a binary counts where the word is ours,
# in a tracked file.
misspelt='spelling-error-in-binary ([^ ]+) '
found=$({ grep -E '^[EWIPXO]: ' "$work/lintian.log" || true; } | while IFS= read -r line; do
  if [[ $line =~ $misspelt ]] &&
    ! git -C "$root" grep -qwF -e "${BASH_REMATCH[1]}"; then
    continue
  fi
  printf '%s\n' "$line"
done)
[[ -z $found ]] || { printf '%s\n' "$found"; fail "lintian found something"; }
echo "debian build: the package dpkg-buildpackage builds is make deb's, and lintian finds nothing"
