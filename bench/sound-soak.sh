#!/usr/bin/env bash
# globrain's sound over long games, measured side by side (make sound-soak):
#   1. the title menu's demo games headless on the virtual clock for HOURS
#      (default 10): how many of the tones the rules switched on were heard,
#      in order, the longest wait behind the game, the throws' sweeps;
#   2. MINUTES (default 5) of them on the real clock through SDL's disk
#      audio driver, the device's output compared with the speaker's tones;
#   3. the globrain program's peak resident memory over a headless demo of
#      one hour and one of HOURS, with the sound on and a sound log (and the
#      same of the program BASELINE names, when set, for comparison).
#
#   bench/sound-soak.sh BUILD_DIR [HOURS] [MINUTES]
set -euo pipefail
build=$(cd "${1:?usage: bench/sound-soak.sh BUILD_DIR [HOURS] [MINUTES]}" && pwd)
hours=${2:-10}
minutes=${3:-5}
soak=$build/game/tests/sound_soak
for f in "$soak" "$build/bin/globrain"; do
  [[ -x $f ]] || { echo "sound-soak: $f is not built" >&2; exit 1; }
done

echo "== $hours hours of demo games, virtual clock"
"$soak" "$hours"
echo
echo "== $minutes minutes of demo games, real clock, through the sound device"
"$soak" --device "$minutes"
echo

# The peak resident memory of a headless demo run of $1 hours, in KiB: from
# GNU time where it is installed, else the kernel's high-water mark read
# while the program runs.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
peak() {
  local program=$2 dir=$work/$1-$RANDOM pid hwm=0 line
  mkdir -p "$dir"
  printf 'wait %d\n' "$(($1 * 3600000))" > "$dir/script"
  local run=(env -i PATH="$PATH" HOME="$dir" VELK="$dir" PC_VIDEO=headless PC_CLOCK=virtual
    PC_SCRIPT="$dir/script" PC_SOUND_LOG="$dir/sound.log")
  if [[ -x /usr/bin/time ]] && /usr/bin/time --version 2>&1 | grep -q GNU; then
    (cd "$dir" && /usr/bin/time -o "$dir/peak" -f %M "${run[@]}" "$program" > /dev/null 2>&1) ||
      true
    tail -1 "$dir/peak"
    return
  fi
  (cd "$dir" && exec "${run[@]}" "$program" > /dev/null 2>&1) &
  pid=$!
  while kill -0 "$pid" 2> /dev/null; do
    line=$(grep VmHWM "/proc/$pid/status" 2> /dev/null) && hwm=$(awk '{print $2}' <<< "$line")
    sleep 0.02
  done
  wait "$pid" || true
  echo "$hwm"
}
echo "== peak resident memory of globrain, headless demo games with sound"
programs=("$build/bin/globrain")
[[ -n ${BASELINE:-} ]] && programs+=("$BASELINE")
for program in "${programs[@]}"; do
  one=$(peak 1 "$program")
  long=$(peak "$hours" "$program")
  echo "$program"
  echo "  1 hour: $one KiB, $hours hours: $long KiB, grown by $((long - one)) KiB"
done
