#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks what a user gets: the
# exact file list, menu entries and metainfo that validate, manual pages that
# lint clean, and installed programs that find their data when started from
# another folder (their screens match the build tree's for the same input).
#
#   install_test.sh BUILD_DIR SOURCE_PACKAGING_DIR WORK_DIR
set -u
build=$1 src=$2 work=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli mandoc; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

rm -rf "$work" && mkdir -p "$work/elsewhere" || fail "cannot make $work"
root=$work/root prefix=/opt/quintavera-test
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }

# The module's folder follows the build's library folder (lib, or Debian's
# lib/<triplet> for a build made for /usr).
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$libdir" ] || fail "no CMAKE_INSTALL_LIBDIR in $build/CMakeCache.txt"
expected="bin/globrain
bin/quintav
$libdir/quintavera/pc_sdl.so
share/applications/org.quintavera.globrain.desktop
share/applications/org.quintavera.quintav.desktop
share/doc/quintavera/LICENSE.gz
share/doc/quintavera/README.md.gz
share/doc/quintavera/changelog.gz
share/doc/quintavera/copyright
share/icons/hicolor/128x128/apps/org.quintavera.globrain.png
share/icons/hicolor/128x128/apps/org.quintavera.quintav.png
share/icons/hicolor/32x32/apps/org.quintavera.globrain.png
share/icons/hicolor/32x32/apps/org.quintavera.quintav.png
share/icons/hicolor/64x64/apps/org.quintavera.globrain.png
share/icons/hicolor/64x64/apps/org.quintavera.quintav.png
share/lintian/overrides/quintavera
share/man/man6/globrain.6.gz
share/man/man6/quintav.6.gz
share/metainfo/org.quintavera.globrain.metainfo.xml
share/metainfo/org.quintavera.quintav.metainfo.xml
share/quintavera/GLOBRAIN.prm
share/quintavera/QUINTAV.DAT
share/quintavera/globrain.dat"
actual=$(cd "$root$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || { diff <(echo "$expected") <(echo "$actual"); fail "installed files differ"; }
# The warranty text names this copy of the licence.
gzip -dc "$root$prefix/share/doc/quintavera/LICENSE.gz" | cmp -s - "$src/../LICENSE" ||
  fail "LICENSE not installed as it is"
# Installed, nothing looks into the build tree: no file names it. Debug
# information is left out, as it records where each file was compiled, and
# in a build with the sanitizers so are the names of the sources the build
# generated, which the sanitizer's record of each global variable keeps.
sanitized=$(sed -n 's/^DISK_SANITIZE:[A-Z]*=//p' "$build/CMakeCache.txt")
find "$root$prefix" -type f -print0 | while IFS= read -r -d '' f; do
  objcopy --strip-debug "$f" "$work/stripped" 2>/dev/null || cp "$f" "$work/stripped"
  named=$(strings -a "$work/stripped" | grep -F "$build/" | LC_ALL=C sort -u)
  [ "$sanitized" != ON ] || named=$(grep -v '[.]cpp$' <<<"$named")
  [ -z "$named" ] || fail "${f#"$root"} names the build tree: $named"
done || exit 1
writable=$(find "$root$prefix" -type f -perm /022)
[ -z "$writable" ] || fail "files writable by others: $writable"
for f in "$root$prefix"/share/icons/hicolor/*/apps/*.png; do
  size=$(basename "$(dirname "$(dirname "$f")")")
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  dims=$(od -An -tx1 -j16 -N8 "$f" | tr -d ' \n')
  [ "$dims" = "$(printf '%08x%08x' "${size%x*}" "${size#*x}")" ] || fail "$f is not $size"
done

desktop-file-validate "$root$prefix"/share/applications/*.desktop || fail "desktop entries"
appstreamcli validate --no-net "$root$prefix"/share/metainfo/*.xml >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "metainfo"; }
for page in "$src"/*.6; do
  lint=$(mandoc -T lint -W warning "$page" 2>&1)
  [ -z "$lint" ] || fail "mandoc: $lint"
  lint=$(groff -ww -man -Tutf8 -z "$page" 2>&1)
  [ -z "$lint" ] || fail "groff: $lint"
  # What a page sends its reader to in the documentation folder is there.
  for named in $(grep -o '/usr/share/doc/quintavera/[A-Za-z0-9._-]*' "$page" | sed 's/[.]$//'); do
    [ -f "$root$prefix/${named#/usr/}" ] || fail "$(basename "$page") names $named, which is not installed"
  done
done

# The same input through the build tree's program and the installed one,
# started from a folder that holds no data: the same screens, so the
# installed one found its question bank and pictures under share/.
run() { # NAME PROGRAM SCRIPT -> exit status of the run
  (cd "$work/elsewhere" && PC_VIDEO=headless PC_SCRIPT=$3 VELK=$work/velk-$1 \
    PC_PRINTER=$work/prn-$1.txt "$2" >"$work/$1.out" 2>&1)
}
mkdir -p "$work/velk-built" "$work/velk-installed" "$work/velk-gbuilt" "$work/velk-ginstalled"
printf 'wait 1500\nkey Enter\nwait 1500\nkey Enter\nwait 1500\nsnap %s\n' \
  "$work/survey-built.png" >"$work/survey-built.script"
sed "s|survey-built.png|survey-installed.png|" "$work/survey-built.script" >"$work/survey-installed.script"
run built "$build/bin/QUINTAV" "$work/survey-built.script"
[ $? -eq 124 ] || { cat "$work/built.out"; fail "QUINTAV in the build tree"; }
run installed "$root$prefix/bin/quintav" "$work/survey-installed.script"
[ $? -eq 124 ] || { cat "$work/installed.out"; fail "installed quintav"; }
cmp -s "$work/survey-built.png" "$work/survey-installed.png" || fail "installed quintav shows another screen"

printf 'wait 3000\nsnap %s\n' "$work/game-built.png" >"$work/game-built.script"
sed "s|game-built.png|game-installed.png|" "$work/game-built.script" >"$work/game-installed.script"
run gbuilt "$build/bin/globrain" "$work/game-built.script"
[ $? -eq 124 ] || { cat "$work/gbuilt.out"; fail "globrain in the build tree"; }
run ginstalled "$root$prefix/bin/globrain" "$work/game-installed.script"
[ $? -eq 124 ] || { cat "$work/ginstalled.out"; fail "installed globrain"; }
cmp -s "$work/game-built.png" "$work/game-installed.png" || fail "installed globrain shows another screen"
echo "install layout: all checks passed"
