#!/usr/bin/env bash
# The programs side by side with a bare SDL program (bench/bare_sdl, built
# with them) and Debian's dosbox when installed, in one run under Xvfb with
# SDL's dummy sound driver, the rounds interleaved; prints a Markdown table of
# medians and ratios to the bare program and a verdict on each target, and
# writes both into the marked section of bench/README.md.
#
#   bench/compare.sh BUILD_DIR   (a release build: BUILD_DIR/bin, BUILD_DIR/bench)
#
# BENCH_README names another file to write into; set empty, none is written.
# IDLE_SECONDS (default 30) is the length of each idle measurement, ROUNDS
# (default 3) the number of interleaved rounds, FIRST_RUNS (default 10) the
# starts of each program per round timed to their first frame. Idle CPU and
# wake-ups come from /proc/PID/task/*/schedstat (run time, times scheduled
# in), summed over all threads; resident memory from /proc/PID/status.
set -euo pipefail
build=$(cd "${1:?usage: bench/compare.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${IDLE_SECONDS:-30}
rounds=${ROUNDS:-3}
first_runs=${FIRST_RUNS:-10}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done
bin=$build/bin
bare=$build/bench/bare_sdl
present=$build/bench/present_window
for f in "$bin/QUINTAV" "$bin/globrain" "$bin/pcdemo" "$bare" "$present"; do
  [[ -x $f ]] || { echo "missing $f (build the release preset first)"; exit 1; }
done
work=$(mktemp -d)
cleanup() {
  if [[ -n "${pid:-}" ]]; then kill "$pid" 2>/dev/null || true; fi
  if [[ -n "${xvfb_pid:-}" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

exec 3< <(Xvfb -displayfd 1 -screen 0 2048x1600x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -t 20 display <&3 || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$display" SDL_AUDIODRIVER=dummy
results=$work/results # lines: KEY VALUE

# Run time (ns) and times scheduled in, summed over the threads of $pid.
sched() { cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{t += $1; n += $3} END {print t, n}'; }
# Without a process of its own, which would count in the start-up times.
now_ns() {
  local t=${EPOCHREALTIME/[.,]/}
  echo "${t}000"
}

# measure KEY [SECONDS]: CPU (% of a core) and wake-ups per second over
# SECONDS (default $seconds).
measure() {
  local key=$1 span=${2:-$seconds} t0 n0 t1 n1 w0 w1
  read -r t0 n0 < <(sched)
  w0=$(now_ns)
  sleep "$span"
  read -r t1 n1 < <(sched)
  w1=$(now_ns)
  echo "$key.cpu $(awk -v a="$t0" -v b="$t1" -v w=$((w1 - w0)) 'BEGIN {printf "%.4f", 100 * (b - a) / w}')" >>"$results"
  echo "$key.wake $(awk -v a="$n0" -v b="$n1" -v w=$((w1 - w0)) 'BEGIN {printf "%.2f", (b - a) / (w / 1e9)}')" >>"$results"
}

# first NAME CMD...: one start in the programs' folder at scale 1, timed to
# the first frame the program writes to PC_FIRST_FRAME_LOG (the bare program
# to its last argument), then ended. Each is started alike: a subshell's
# fork and one exec.
first() {
  local name=$1 log=$work/first-frame start t
  shift
  rm -f "$log"
  start=$(now_ns)
  (cd "$bin" && PC_VIDEO=sdl PC_SCALE=1 PC_FIRST_FRAME_LOG=$log exec "$@") >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 400); do [[ -s $log ]] && break; sleep 0.005; done
  t=$(cat "$log" 2>/dev/null || echo 0)
  ((t > 0)) && echo "$name.first $(((t - start) / 1000))" >>"$results"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}

# The starts interleaved, so that the machine's changing load falls on all
# alike; the start-up times here vary by tens of milliseconds.
firsts() {
  for _ in $(seq "$first_runs"); do
    first bare "$bare" idle 1 "$work/first-frame"
    first QUINTAV ./QUINTAV
    first globrain ./globrain
    first pcdemo ./pcdemo
  done
}

# window NAME TITLE SOUND-KEYS CMD...: start, idle, then the keys that make a
# sound, 3 s for the sound device to close, idle.
window() {
  local name=$1 title=$2 keys=$3
  shift 3
  local wid
  "$@" >/dev/null 2>&1 &
  pid=$!
  sleep 3 # start-up settles (QUINTAV's about box waits for a key)
  wid=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1 || true)
  if [[ -n $wid && $name == QUINTAV ]]; then
    xdotool windowfocus "$wid" 2>/dev/null || true
    xdotool key --window "$wid" Return # to the Survey Options
    sleep 1
  fi
  kill -0 "$pid" 2>/dev/null || { echo "$name ended during its start" >&2; pid=; return; }
  if [[ $name == globrain ]]; then
    # Its label (4 s) and title (2 s) come first, the menu takes keys from
    # 8 s and starts the demo 20 s later: idle is 9 s to 24 s at most, then
    # the demo is measured as play.
    sleep 6
    measure "$name.idle" $((seconds < 15 ? seconds : 15))
    echo "$name.rss $(awk '/VmRSS/ {printf "%.1f", $2 / 1024}' /proc/"$pid"/status)" >>"$results"
    sleep $((31 - 9 - (seconds < 15 ? seconds : 15)))
    measure "$name.play" 10
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
    return
  fi
  measure "$name.idle"
  echo "$name.rss $(awk '/VmRSS/ {printf "%.1f", $2 / 1024}' /proc/"$pid"/status)" >>"$results"
  if [[ -n $keys && -n $wid ]]; then
    xdotool windowfocus "$wid" 2>/dev/null || true
    for k in $keys; do
      xdotool key --window "$wid" "$k"
      sleep 0.5
    done
    sleep 3
    kill -0 "$pid" 2>/dev/null || { echo "$name ended at the keys $keys" >&2; pid=; return; }
    measure "$name.sound"
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}

script=$work/wait0.script
echo "wait 0" >"$script"
headless() {
  local t0 t1
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    t0=$(now_ns)
    # Started the same way as /bin/true below: a subshell's fork, one exec.
    (cd "$bin" && PC_VIDEO=headless PC_SCRIPT="$script" exec ./QUINTAV) >/dev/null 2>&1 || true
    t1=$(now_ns)
    echo "headless.QUINTAV $(((t1 - t0) / 1000))" >>"$results"
    t0=$(now_ns)
    (cd "$bin" && exec /bin/true)
    t1=$(now_ns)
    echo "headless.true $(((t1 - t0) / 1000))" >>"$results"
  done
}

# A window's whole short life: start, first frame, exit (QUINTAV ends at
# the end of its script; the bare program after one more update).
shortlife() {
  local t0 t1
  for _ in 1 2 3 4 5; do
    t0=$(now_ns)
    (cd "$bin" && PC_VIDEO=sdl PC_SCALE=1 PC_SCRIPT="$script" exec ./QUINTAV) >/dev/null 2>&1 || true
    t1=$(now_ns)
    echo "life.QUINTAV $(((t1 - t0) / 1000))" >>"$results"
    t0=$(now_ns)
    (cd "$bin" && exec "$bare" present 1 1) >/dev/null 2>&1 || true
    t1=$(now_ns)
    echo "life.bare $(((t1 - t0) / 1000))" >>"$results"
  done
}

have_dosbox=0
command -v dosbox >/dev/null && have_dosbox=1
for round in $(seq "$rounds"); do
  echo "round $round of $rounds" >&2
  firsts
  window bare bare_sdl "" "$bare" idle 1 /dev/null
  window QUINTAV '^Quintavera$' "Return 1" env -C "$bin" PC_VIDEO=sdl PC_SCALE=1 ./QUINTAV
  window globrain '^globrain$' "" env -C "$bin" PC_VIDEO=sdl PC_SCALE=1 ./globrain
  window pcdemo '^pcdemo$' "space" env -C "$bin" PC_VIDEO=sdl PC_SCALE=1 ./pcdemo
  if ((have_dosbox)); then
    window dosbox DOSBox "" dosbox -noconsole -c "echo idle"
  fi
  for s in 1 2 3; do
    PC_SCALE=$s "$present" 200 | while read -r kind us; do echo "present$s.$kind $us" >>"$results"; done
    echo "present$s.bare $("$bare" present "$s" 200)" >>"$results"
  done
  headless
  shortlife
done

median() { sort -n | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]; else print "-"}'; }
get() { awk -v k="$1" '$1 == k {print $2}' "$results" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "-" || b == "-") print "-"; else if (b == 0) print (a == 0 ? "1x (both 0)" : "(bare: 0)"); else printf "%.1fx", a / b}'; }
# check WHAT VALUE OP LIMIT: one line of the targets' verdict.
check() {
  awk -v what="$1" -v v="$2" -v op="$3" -v lim="$4" 'BEGIN {
    if (v == "-" || v == "") { printf "- %s: not measured\n", what; exit }
    ok = op == "<=" ? v + 0 <= lim + 0 : 0
    printf "- %s: %s (%s, limit %s)\n", what, ok ? "met" : "NOT met", v, lim }'
}

# The tables and the verdicts, in Markdown.
report() {
  echo "| measure (median of $rounds rounds; ${seconds} s idle each; first frames of $((rounds * first_runs)) starts) | value | vs bare SDL |"
  echo "|---|---|---|"
  bcpu=$(get bare.idle.cpu)
  bwake=$(get bare.idle.wake)
  echo "| bare SDL program: idle CPU | $bcpu % of a core | 1x |"
  echo "| bare SDL program: wake-ups | $bwake/s | 1x |"
  progs="QUINTAV globrain pcdemo"
  ((have_dosbox)) && progs="$progs dosbox"
  for p in $progs; do
    where=
    [[ $p == globrain ]] && where=" (title menu, $((seconds < 15 ? seconds : 15)) s)"
    echo "| $p: idle CPU$where | $(get "$p.idle.cpu") % | $(ratio "$(get "$p.idle.cpu")" "$bcpu") |"
    echo "| $p: wake-ups | $(get "$p.idle.wake")/s | $(ratio "$(get "$p.idle.wake")" "$bwake") |"
    if get "$p.sound.cpu" | grep -qv -- -; then
      echo "| $p after a sound: idle CPU | $(get "$p.sound.cpu") % | $(ratio "$(get "$p.sound.cpu")" "$bcpu") |"
      echo "| $p after a sound: wake-ups | $(get "$p.sound.wake")/s | $(ratio "$(get "$p.sound.wake")" "$bwake") |"
    fi
    if get "$p.play.cpu" | grep -qv -- -; then
      echo "| $p playing its demo: CPU | $(get "$p.play.cpu") % | $(ratio "$(get "$p.play.cpu")" "$bcpu") |"
      echo "| $p playing its demo: wake-ups | $(get "$p.play.wake")/s | $(ratio "$(get "$p.play.wake")" "$bwake") |"
    fi
    echo "| $p: resident memory | $(get "$p.rss") MiB | $(ratio "$(get "$p.rss")" "$(get bare.rss)") |"
  done
  for s in 1 2 3; do
    bp=$(get "present$s.bare")
    echo "| present at scale $s: a whole new screen | $(get "present$s.full") us | $(ratio "$(get "present$s.full")" "$bp") |"
    echo "| present at scale $s: 16 rows (a line of text) | $(get "present$s.band") us | $(ratio "$(get "present$s.band")" "$bp") |"
    echo "| present at scale $s: the pointer moved | $(get "present$s.pointer") us | $(ratio "$(get "present$s.pointer")" "$bp") |"
  done
  bf=$(get bare.first)
  for p in QUINTAV globrain pcdemo; do
    f=$(get "$p.first")
    printf '| %s: start to first frame with content | %d ms | %+d ms |\n' "$p" $((f / 1000)) $(((f - bf) / 1000))
  done
  echo "| bare SDL program: start to first frame | $((bf / 1000)) ms | |"
  lq=$(get life.QUINTAV)
  lb=$(get life.bare)
  printf '| QUINTAV in a window: start, first frame, exit | %d ms | %+d ms (bare: %d ms) |\n' \
    $((lq / 1000)) $(((lq - lb) / 1000)) $((lb / 1000))
  echo "| headless run of QUINTAV (\`wait 0\`), start to exit | $(get headless.QUINTAV) us | /bin/true: $(get headless.true) us |"

  echo
  echo "Targets:"
  for p in QUINTAV globrain; do
    # At most 3x the bare program's idle CPU; a bare program at 0 leaves 0.
    check "$p idle CPU at most 3x the bare program's" "$(get "$p.idle.cpu")" "<=" \
      "$(awk -v b="$bcpu" 'BEGIN {print 3 * b}')"
    check "$p wake-ups idle at most 19/s" "$(get "$p.idle.wake")" "<=" 19
    get "$p.sound.wake" | grep -qv -- - &&
      check "$p wake-ups after a sound at most 19/s" "$(get "$p.sound.wake")" "<=" 19
    check "$p resident memory at most 19 MiB" "$(get "$p.rss")" "<=" 19
    check "$p first frame at most 10 ms after the bare program's (ms)" \
      "$((($(get "$p.first") - bf) / 1000))" "<=" 10
  done
  check "a whole present at scale 2 at most 500 us" "$(get present2.full)" "<=" 500
  check "a headless run at most 5000 us" "$(get headless.QUINTAV)" "<=" 5000
}


# What the run was made on, for the heading of the written section.
run_heading() {
  local compiler os sdl commit
  compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER_\(ID\|VERSION\) "\(.*\)")$/\2/p' \
    "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake 2>/dev/null | head -n 2 | paste -sd ' ')
  os=$(sed -n 's/^PRETTY_NAME="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' /etc/os-release 2>/dev/null)
  sdl=$(pkg-config --modversion sdl2 2>/dev/null || echo unknown)
  commit=$(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo unknown)
  # bench/README.md itself changes with every run, so it does not count.
  git -C "$here" diff --quiet HEAD -- . ':!bench/README.md' 2>/dev/null ||
    commit="$commit with uncommitted changes"
  echo "Run of $(date -u +%Y-%m-%d) on commit $commit: $(uname -m), ${os:-unknown system}," \
    "$(nproc) cores, ${compiler:-unknown compiler}, SDL $sdl, Xvfb;" \
    "IDLE_SECONDS=$seconds ROUNDS=$rounds FIRST_RUNS=$first_runs;" \
    "$( ((have_dosbox)) && echo "with dosbox" || echo "without dosbox")."
}

# write_section FILE SECTION: replaces the lines between FILE's two marker
# lines with the lines of SECTION. A file without exactly one of each, in
# that order, is left as it was.
begin_marker='<!-- bench/compare.sh writes the last run below; edits there are lost -->'
end_marker='<!-- bench/compare.sh writes the last run above -->'
write_section() {
  local file=$1 section=$2 new
  new=$(mktemp "$file.XXXXXX")
  if awk -v b="$begin_marker" -v e="$end_marker" -v s="$section" '
      $0 == b { print; while ((getline line < s) > 0) print line; inside = 1; begins++; next }
      $0 == e { if (!inside) bad = 1; inside = 0; ends++ }
      !inside { print }
      END { exit bad || begins != 1 || ends != 1 }' "$file" >"$new"; then
    chmod --reference="$file" "$new"
    mv "$new" "$file"
  else
    rm -f "$new"
    echo "$file: no section marked for the results; not written" >&2
    return 1
  fi
}

report | tee "$work/report.md"
readme=${BENCH_README-$here/bench/README.md}
if [[ -n $readme ]]; then
  { echo; run_heading; echo; cat "$work/report.md"; echo; } >"$work/section.md"
  write_section "$readme" "$work/section.md"
  echo "Written into $readme" >&2
fi
