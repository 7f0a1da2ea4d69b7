#!/usr/bin/env bash
# scripts/bootstrap as a user without sudo, and while another package manager
# holds dpkg's lock. Exit 77 means skipped.
set -uo pipefail
bootstrap=$(cd "$(dirname "$0")/.." && pwd)/bootstrap
work=$(mktemp -d)
holder=""
cleanup() {
  [[ -n $holder ]] && kill "$holder" 2> /dev/null && wait "$holder" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
failures=0
fail() {
  echo "FAILED: $1"
  failures=$((failures + 1))
}
missing=disk-bootstrap-test-no-such-package

# 1. An ordinary user with no sudo: one sentence naming what is missing.
mkdir "$work/bin"
for tool in env bash dpkg dpkg-query grep id cat; do
  ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
as_user=()
if [[ $(id -u) -eq 0 ]]; then
  if command -v setpriv > /dev/null; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  else
    echo "skipped: the tests run as root and setpriv (util-linux) is missing to run as a user"
    exit 77
  fi
fi
out=$("${as_user[@]}" env -i PATH="$work/bin" DISK_BOOTSTRAP_PACKAGES="bash $missing" \
  bash "$bootstrap" 2>&1)
rc=$?
[[ $rc -eq 1 ]] || fail "without sudo: exit $rc, not 1"
[[ $(printf '%s\n' "$out" | wc -l) -eq 1 ]] || fail "without sudo: more than one line: $out"
[[ $out == *"$missing"* && $out != *" bash"* ]] || fail "without sudo: the sentence does not name just the missing package: $out"
[[ $out == *"no sudo"* ]] || fail "without sudo: the reason is not given: $out"

# 2. Root, while someone else holds dpkg's lock: it says it waits, and goes
# on once the lock is free.
if [[ $(id -u) -ne 0 ]]; then
  echo "lock case skipped: only root can hold dpkg's lock"
elif ! command -v python3 > /dev/null || ! command -v lslocks > /dev/null; then
  echo "lock case skipped: python3 and lslocks are needed to hold and see dpkg's lock"
else
  # dpkg locks with fcntl, as lockf does.
  python3 -c '
import fcntl, os, sys, time
f = open("/var/lib/dpkg/lock-frontend", "a")
fcntl.lockf(f, fcntl.LOCK_EX)
open(sys.argv[1], "w").close()
deadline = time.time() + 120
while not os.path.exists(sys.argv[2]) and time.time() < deadline:
    time.sleep(0.1)
' "$work/held" "$work/release" &
  holder=$!
  for _ in $(seq 100); do [[ -e $work/held ]] && break; sleep 0.1; done
  DISK_BOOTSTRAP_PACKAGES=$missing bash "$bootstrap" > "$work/out" 2>&1 &
  runner=$!
  said=0
  for _ in $(seq 600); do
    grep -q "waiting for another package manager" "$work/out" && { said=1; break; }
    kill -0 "$runner" 2> /dev/null || break
    sleep 0.1
  done
  # Held a little longer: apt itself must wait, not fail at once.
  sleep 2
  kill -0 "$runner" 2> /dev/null || fail "bootstrap ended while the lock was held: $(cat "$work/out")"
  touch "$work/release"
  wait "$holder"
  holder=""
  wait "$runner"
  rc=$?
  [[ $said -eq 1 ]] || fail "bootstrap did not say it waits: $(cat "$work/out")"
  [[ $rc -eq 1 ]] || fail "bootstrap should fail on the unknown package (exit $rc): $(cat "$work/out")"
  grep -q "could not install $missing" "$work/out" || fail "no clear failure: $(cat "$work/out")"
fi

# 3. The build's list is debian/control's build dependencies: every profile's,
# the first of alternatives, without versions and architectures; nothing of
# the binary packages' fields.
mkdir -p "$work/tree/scripts" "$work/tree/debian"
cp "$bootstrap" "$work/tree/scripts/bootstrap"
cat > "$work/tree/debian/control" << 'EOF'
Source: fixture
# a comment: skipped
Build-Depends: debhelper-compat (= 13), cmake (>= 3.25),
 libfoo-dev [amd64] <!nocheck>,
# a comment inside the field
 bar | baz, qux:native,
	tabbed (<< 2) <!nocheck> <!nodoc>
Build-Depends-Indep: docs-tool
Standards-Version: 4.6.2

Package: fixture
Depends: ${shlibs:Depends}, not-a-build-dependency
EOF
listed=$(bash "$work/tree/scripts/bootstrap" --list 2>&1)
expected="cmake libfoo-dev bar qux tabbed docs-tool build-essential clang-format libbenchmark-dev pkg-config"
[[ $(echo $listed) == "$expected" ]] || fail "from the fixture's control: $(echo $listed), not $expected"
rm -f "$work/tree/debian/control"
out=$(bash "$work/tree/scripts/bootstrap" 2>&1)
rc=$?
[[ $rc -eq 1 && $out == *"debian/control"* ]] || fail "without debian/control: exit $rc, $out"

# 4. The tree's own control, read alike by dpkg's parser.
control=$(dirname "$bootstrap")/../debian/control
if perl -MDpkg::Control::Info -e 1 2> /dev/null; then
  theirs=$(perl -MDpkg::Control::Info -MDpkg::Deps -e '
    my $source = Dpkg::Control::Info->new($ARGV[0])->get_source();
    for my $field (qw(Build-Depends Build-Depends-Arch Build-Depends-Indep)) {
      next unless $source->{$field};
      for my $dep (deps_parse($source->{$field}, build_dep => 1, reduce_profiles => 0)->get_deps()) {
        my ($first) = $dep->isa("Dpkg::Deps::OR") ? $dep->get_deps() : ($dep);
        print $first->{package}, "\n" unless $first->{package} eq "debhelper-compat";
      }
    }' "$control")
  ours=$(bash "$bootstrap" --list | grep -vxE 'build-essential|clang-format|libbenchmark-dev|pkg-config')
  [[ -n $theirs && $ours == "$theirs" ]] ||
    fail "debian/control read otherwise than dpkg reads it: $(echo $ours) / $(echo $theirs)"
else
  echo "dpkg's parser case skipped: libdpkg-perl is not installed"
fi

[[ $failures -eq 0 ]] || exit 1
echo "all cases behave"
