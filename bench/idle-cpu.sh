#!/usr/bin/env bash
# Measures a program idling in an SDL window under Xvfb: CPU time over 10 s
# (from /proc/PID/stat), resident memory, and the time from start to the
# first presented frame.
#
#   bench/idle-cpu.sh PROGRAM [ARGS...]
set -euo pipefail
prog=$1
shift
seconds=${IDLE_SECONDS:-10}
for tool in Xvfb; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done
work=$(mktemp -d)
trap 'kill ${pid:-} ${xvfb_pid:-} 2>/dev/null || true; rm -rf "$work"' EXIT

exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$! # this server's own pid, not another run's
read -r -t 20 display <&3
export DISPLAY=":$display" PC_VIDEO=sdl SDL_AUDIODRIVER=dummy
export PC_FIRST_FRAME_LOG=$work/first-frame

start=$(date +%s%N)
"$prog" "$@" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do [[ -s $work/first-frame ]] && break; sleep 0.05; done
first=$(cat "$work/first-frame" 2>/dev/null || echo "$start")
sleep 1 # let start-up settle

hz=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(cpu)
sleep "$seconds"
after=$(cpu)
rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")

awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v rss="$rss" \
    -v ff=$(((first - start) / 1000000)) 'BEGIN {
  printf "idle CPU: %.2f %% of one core over %d s\n", 100 * t / hz / s, s
  printf "resident memory: %.1f MiB\n", rss / 1024
  printf "start-up to first frame: %d ms\n", ff
}'
