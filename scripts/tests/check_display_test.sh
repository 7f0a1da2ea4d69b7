#!/usr/bin/env bash
# scripts/check-display on no display, dead ones, an X server that answers
# and a Wayland socket. Exit 77 means skipped.
set -uo pipefail
check=$(cd "$(dirname "$0")/.." && pwd)/check-display
work=$(mktemp -d)
xvfb=""
cleanup() {
  [[ -n $xvfb ]] && kill "$xvfb" 2> /dev/null && wait "$xvfb" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAILED: $1"
  failures=$((failures + 1))
}
command -v xdpyinfo > /dev/null || { echo "skipped: xdpyinfo (x11-utils) is not installed"; exit 77; }

# A display number no server holds.
dead=199
while [[ -e /tmp/.X11-unix/X$dead || -e /tmp/.X$dead-lock ]]; do dead=$((dead + 1)); done
mkdir "$work/runtime"

# Each case: the environment, the status, and what the one line must name.
expect() { # STATUS TEXT ENV...
  local status=$1 text=$2 out rc
  shift 2
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$@" timeout 20 "$check" "make try" 2>&1)
  rc=$?
  if [[ $status -eq 0 ]]; then
    [[ $rc -eq 0 && -z $out ]] || fail "$*: exit $rc, $out"
    return
  fi
  [[ $rc -eq 1 ]] || fail "$*: exit $rc, not 1 ($out)"
  [[ $(printf '%s\n' "$out" | wc -l) -eq 1 ]] || fail "$*: more than one line: $out"
  [[ $out == "make try: "*"$text"*"PC_VIDEO=headless"* ]] || fail "$*: the line does not name $text and the way on: $out"
}
expect 1 "unset"
expect 1 "X display :$dead does not answer" DISPLAY=":$dead"
expect 1 "no socket $work/runtime/wayland-test" WAYLAND_DISPLAY=wayland-test XDG_RUNTIME_DIR="$work/runtime"
expect 1 "XDG_RUNTIME_DIR is unset" WAYLAND_DISPLAY=wayland-test
expect 1 "no socket $work/runtime/wayland-test), and the X display :$dead does not answer" \
  WAYLAND_DISPLAY=wayland-test XDG_RUNTIME_DIR="$work/runtime" DISPLAY=":$dead"

if command -v Xvfb > /dev/null; then
  exec 3< <(Xvfb -displayfd 1 -screen 0 640x480x24 -nolisten tcp 2> /dev/null)
  xvfb=$!
  if read -r -t 20 live <&3; then
    expect 0 "" DISPLAY=":$live"
    expect 0 "" DISPLAY=":$live" WAYLAND_DISPLAY=wayland-test XDG_RUNTIME_DIR="$work/runtime"
  else
    fail "Xvfb did not start"
  fi
else
  echo "the answering X display skipped: Xvfb is not installed"
fi

if command -v python3 > /dev/null; then
  python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$work/runtime/wayland-test"
  expect 0 "" WAYLAND_DISPLAY=wayland-test XDG_RUNTIME_DIR="$work/runtime" DISPLAY=":$dead"
  expect 0 "" WAYLAND_DISPLAY="$work/runtime/wayland-test"
else
  echo "the Wayland socket skipped: python3 makes it"
fi

[[ $failures -eq 0 ]] || exit 1
echo "all cases behave"
