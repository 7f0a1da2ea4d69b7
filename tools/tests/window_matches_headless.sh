#!/usr/bin/env bash
# The window shows what the tests see: pcdemo gets the same keys and clicks
# twice, once headless through a script and once in an SDL window under
# Xvfb through xdotool, at scale 1 and 2, and at scale 2 once more through
# the server's network port, where no memory is shared with it and SDL's own
# window surface draws; the window's pixels must equal the headless snapshot.
#
# Then keys typed faster than the survey takes them are answered at the pace
# of the same keys in a script: QUINTAV's click times in the sound log match.
#
#   window_matches_headless.sh PCDEMO QUINTAV WORKDIR
set -euo pipefail
demo=$1
quintav=$2
work=$3
mkdir -p "$work"
cd "$work"

for tool in Xvfb xdotool xwd convert compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/bootstrap installs it)"
    exit 77
  fi
done

# What both runs do.
# Alt+x gives the BIOS code 0x2D00 alone, which pcdemo does not type.
keys=(Right Right Down Down Down a b c BackSpace d alt+x)
clicks=("100 400" "600 200")
{
  for k in "${keys[@]}"; do
    case $k in
      BackSpace) echo "key Backspace" ;;
      alt+x) echo "key Alt+x" ;;
      [a-z]) echo "key $k" ;;
      *) echo "key $k" ;;
    esac
  done
  for c in "${clicks[@]}"; do echo "click $c"; done
  echo "snap headless.png"
} > demo.script

rm -f headless.png window.png
status=0
PC_VIDEO=headless PC_SCRIPT=demo.script "$demo" || status=$?
if [[ $status -ne 124 ]]; then
  echo "FAIL: headless run ended with status $status, expected 124"
  exit 1
fi

# A private X server; -displayfd picks a free display number.
# $! is this server's own pid: a search by name could find another run's.
exec 3< <(Xvfb -displayfd 1 -screen 0 1600x1200x24 -listen tcp 2>/dev/null)
xvfb_pid=$!
read -r -t 20 display <&3 || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$display"
cleanup() {
  [[ -n "${demo_pid:-}" ]] && kill "$demo_pid" 2>/dev/null || true
  [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# One run in a window at a scale, on the display given or the local one; its
# picture goes to window-SCALE.png. Then the window takes each of the sizes
# given (WxH), its picture going to window-WxH.png.
run_window() {
  local scale=$1 on=${2:-$DISPLAY} sizes=${3:-} size
  local -a resizes
  read -r -a resizes <<<"$sizes"
  DISPLAY=$on PC_VIDEO=sdl PC_SCALE=$scale SDL_AUDIODRIVER=dummy "$demo" &
  demo_pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^pcdemo$' | head -n 1)
  [[ -n "$wid" ]] || { echo "FAIL: no pcdemo window"; exit 1; }
  # No window manager: give the window the keyboard focus directly.
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  sleep 0.5
  for k in "${keys[@]}"; do
    xdotool key --window "$wid" "$k"
    sleep 0.1
  done
  for c in "${clicks[@]}"; do
    read -r x y <<<"$c"
    xdotool mousemove --window "$wid" $((x * scale)) $((y * scale)) click 1
    sleep 0.2
  done
  sleep 1
  xwd -id "$wid" -silent | convert xwd:- -depth 8 png24:window-full.png
  # At the screen's corner, where each size fits whole.
  ((${#resizes[@]} == 0)) || xdotool windowmove --sync "$wid" 0 0
  for size in "${resizes[@]}"; do
    xdotool windowsize --sync "$wid" "${size%x*}" "${size#*x}"
    sleep 0.5
    xwd -id "$wid" -silent | convert xwd:- -depth 8 png24:"window-$size.png"
  done
  kill "$demo_pid" 2>/dev/null || true
  wait "$demo_pid" 2>/dev/null || true
  demo_pid=
  size=$(convert window-full.png -format '%wx%h' info:)
  if [[ $size != $((640 * scale))x$((480 * scale)) ]]; then
    echo "FAIL: the window is $size at PC_SCALE=$scale"
    exit 1
  fi
  mv window-full.png "window-$scale.png"
}

same_picture() {
  local what=$1 got=$2 expected=$3
  diff=$(compare -metric AE "$got" "$expected" null: 2>&1 || true)
  if [[ $diff != 0 ]]; then
    echo "FAIL: $diff pixels differ between $what and the headless snapshot"
    compare "$got" "$expected" diff.png 2>/dev/null || true
    echo "see $work/$got, $expected and diff.png"
    exit 1
  fi
}
# Scale 1 shows the pixels as they are; scale 2 repeats each of them, every
# window pixel compared.
same_as_headless() {
  local scale=$1 how=$2
  convert headless.png -sample $((640 * scale))x$((480 * scale)) png24:"expected-$scale.png"
  same_picture "the window at scale $scale ($how)" "window-$scale.png" "expected-$scale.png"
}
# Made larger, the window shows the picture at the largest whole scale that
# fits, centred on black; each new size gets a new picture.
run_window 1 "$DISPLAY" "1000x700 1280x960"
same_as_headless 1 "shared memory"
convert -size 1000x700 xc:black headless.png -geometry +180+110 -composite \
  png24:expected-1000x700.png
same_picture "the window made 1000x700" window-1000x700.png expected-1000x700.png
convert headless.png -sample 1280x960 png24:expected-1280x960.png
same_picture "the window made 1280x960" window-1280x960.png expected-1280x960.png
run_window 2
same_as_headless 2 "shared memory"
over_network=" and through the network port"
if DISPLAY=127.0.0.1$DISPLAY xdotool getmouselocation >/dev/null 2>&1; then
  run_window 2 "127.0.0.1$DISPLAY"
  same_as_headless 2 "through the network port"
else
  over_network=" (this machine gives no network display: that pass was left out)"
fi
echo "window and headless snapshot are identical at scales 1 and 2, after two resizes$over_network"

# A burst of ten answers typed 40 ms apart, after the about box (Enter) and
# the Survey Options (Enter).
printf 'wait 3000\nkey Enter\nwait 500\nkey Enter\nwait 500\ntype 1111111111\nwait 4000\n' \
  > burst.script
rm -f headless.sound window.sound
status=0
PC_VIDEO=headless PC_SCRIPT=burst.script PC_SOUND_LOG=headless.sound "$quintav" || status=$?
[[ $status -eq 124 ]] || { echo "FAIL: headless QUINTAV ended with status $status"; exit 1; }
PC_VIDEO=sdl PC_SCALE=1 SDL_AUDIODRIVER=dummy PC_SOUND_LOG=window.sound "$quintav" &
demo_pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quintavera$' | head -n 1)
[[ -n "$wid" ]] || { echo "FAIL: no Quintavera window"; exit 1; }
xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 3
xdotool key --window "$wid" Return
sleep 0.5
xdotool key --window "$wid" Return
sleep 0.5
xdotool type --window "$wid" --delay 40 1111111111
sleep 5
kill -TERM "$demo_pid"
wait "$demo_pid" || true
demo_pid=
# The gaps between clicks, in ms.
gaps() { awk 'NR > 1 { printf "%d ", $1 - last } { last = $1 }' "$1"; }
headless_gaps=$(gaps headless.sound)
window_gaps=$(gaps window.sound)
read -r -a h <<<"$headless_gaps"
read -r -a w <<<"$window_gaps"
if [[ ${#h[@]} -ne 9 || ${#w[@]} -ne 9 ]]; then
  echo "FAIL: ten clicks expected; headless gaps: $headless_gaps; window gaps: $window_gaps"
  exit 1
fi
# Two ticks of slack for the real clock of a loaded machine.
for i in "${!h[@]}"; do
  d=$(( w[i] - h[i] ))
  if (( d < -110 || d > 110 )); then
    echo "FAIL: uneven pace in the window: gaps $window_gaps, headless $headless_gaps (ms)"
    exit 1
  fi
done
echo "the window answers a burst at the headless pace: $window_gaps (ms)"
