#!/usr/bin/env bash
# What a new user meets in a window on a small screen without a sound card:
# the window fits the screen whatever PC_SCALE asks (said once on stderr),
# carries the product's name and the class of its menu entry, and the sound
# system's trouble is one line.
#
#   window_first_contact.sh PCDEMO QUINTAV WORKDIR
set -euo pipefail
demo=$1
quintav=$2
work=$3
mkdir -p "$work"
cd "$work"

for tool in Xvfb xdotool xwininfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/bootstrap installs it)"
    exit 77
  fi
done
fail() { echo "FAIL: $*"; exit 1; }

# An 800x600 screen: scale 1 is the largest that fits.
exec 3< <(Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -t 20 display <&3 || fail "Xvfb did not start"
export DISPLAY=":$display"
cleanup() {
  [[ -n "${prog_pid:-}" ]] && kill "$prog_pid" 2>/dev/null || true
  [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# pcdemo at PC_SCALE=3, sound through ALSA on a machine with no card; Space
# beeps twice, Esc ends it.
PC_VIDEO=sdl PC_SCALE=3 SDL_AUDIODRIVER=alsa "$demo" 2>demo.err &
prog_pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^pcdemo$' | head -n 1)
[[ -n "$wid" ]] || fail "no pcdemo window"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 0.3
geometry=$(xwininfo -id "$wid" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[[ $geometry == 640x480 ]] || fail "the window is $geometry on an 800x600 screen, expected 640x480"
xdotool key --window "$wid" space
sleep 0.3
xdotool key --window "$wid" space
sleep 0.3
xdotool key --window "$wid" Escape 2>/dev/null || true
status=0
wait "$prog_pid" || status=$?
prog_pid=
[[ $status -eq 0 ]] || fail "pcdemo ended with status $status: $(cat demo.err)"
# LeakSanitizer's report of suppressed system-library leaks is not ours.
grep -v -e '^-*$' -e '^Suppressions used:' -e '^ *count *bytes template' -e '^ *[0-9]* *[0-9]* lib' \
  demo.err > demo.ours || true
expected="pcdemo: PC_SCALE=3 does not fit the screen's 800x600; using scale 1
pcdemo: no sound device, running silent"
[[ $(cat demo.ours) == "$expected" ]] || { echo "stderr was:"; cat demo.err; fail "stderr is not the two lines expected"; }

# The survey's window is named after the product.
PC_VIDEO=sdl SDL_AUDIODRIVER=dummy "$quintav" 2>quintav.err &
prog_pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quintavera$' | head -n 1)
[[ -n "$wid" ]] || fail "no window named Quintavera"
# Its icon, the program's own at 64 x 64 (xprop draws it as text art), set
# just after the first frame.
icon=
for _ in $(seq 20); do
  icon=$(xprop -id "$wid" _NET_WM_ICON 2>/dev/null || true)
  [[ $icon == *'Icon (64 x 64)'* ]] && break
  sleep 0.1
done
[[ $icon == *'Icon (64 x 64)'* ]] || fail "the window has not its icon"
# Its class is the menu entry's name, whatever the executable is called, so
# that a dock shows the entry's icon and name for it.
class=$(xprop -id "$wid" WM_CLASS 2>/dev/null || true)
[[ $class == 'WM_CLASS(STRING) = "org.quintavera.quintav", "org.quintavera.quintav"' ]] ||
  fail "the window's class is not the menu entry's: $class"
kill -TERM "$prog_pid"
status=0
wait "$prog_pid" || status=$?
prog_pid=
[[ $status -eq 0 ]] || fail "QUINTAV ended with status $status on SIGTERM"
echo "the window fits, has its name, class and icon, and stderr is quiet"
