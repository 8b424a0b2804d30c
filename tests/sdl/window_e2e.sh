#!/usr/bin/env bash
# Starts a program's window on a virtual X display, lets it idle a few
# seconds, and checks that it keeps 30 frames a second on little processor
# time, that its window shows a picture, and that it closes cleanly.
#
#   window_e2e.sh [--click FX,FY] PROGRAM XWD_CHECK WORKDIR CPU_LIMIT "CHECKS" [PROGRAM ARGS...]
#
# --click clicks the window at that fraction of its width and height once
# it has started (with xdotool), and idles on what that opens. CPU_LIMIT is
# the most processor time allowed while idle, as a fraction of the wall
# time. CHECKS are xwd_check's FX,FY=RRGGBB point checks (may be empty).
# The screenshot is kept as WORKDIR/window.png.
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  exec xvfb-run -a -n "${WS_FIRST_DISPLAY:-99}" -s "-screen 0 1024x768x24 -nolisten tcp -noreset" bash "$0" --inside "$@"
fi
shift
click=""
if [ "${1:-}" = "--click" ]; then
  click=$2
  shift 2
fi
program=$1 xwd_check=$2 work=$3 cpu_limit=$4 checks=$5
shift 5
mkdir -p "$work"
rm -f "$work"/window.xwd "$work"/window.png "$work"/out.txt

# In a sanitizer build a leak makes the exit code non-zero; the window
# system's own (D-Bus) are suppressed by tests/lsan.supp, which
# scripts/test.sh --sanitize passes on in LSAN_OPTIONS.
WS_FRAME_STATS=1 "$program" "$@" >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
fail() {
  echo "FAIL: $*"
  echo "--- output"; cat "$work/out.txt" || true
  echo "--- errors"; tail -n 20 "$work/err.txt" || true
  kill -KILL "$pid" 2>/dev/null || true
  exit 1
}

# Processor time in clock ticks, user and system, of all its threads.
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)

# The window, once it shows: a minute at most, for among other real-window
# tests on two loaded cores a start under the sanitizers can take seconds.
shown=0
for _ in $(seq 300); do
  xwd -name "Whirly Shake" -silent >/dev/null 2>&1 && shown=1 && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended early"
  sleep 0.2
done
[ "$shown" -eq 1 ] || fail "no window named Whirly Shake"
# Start-up (loading pictures and sounds) is not idling: measure after it.
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the program ended early"
if [ -n "$click" ]; then
  win=$(xdotool search --name "Whirly Shake" | sed -n 1p) || fail "no window named Whirly Shake to click"
  eval "$(xdotool getwindowgeometry --shell "$win")"
  fx=${click%,*} fy=${click#*,}
  xdotool mousemove --window "$win" "$(awk -v f="$fx" -v w="$WIDTH" 'BEGIN { printf "%d", f * w }')" \
    "$(awk -v f="$fy" -v h="$HEIGHT" 'BEGIN { printf "%d", f * h }')" click 1
  # What the click opens settles (a screen's cards slide in) before idling.
  sleep 3
fi
t0=$(date +%s.%N); c0=$(ticks)
sleep 4
t1=$(date +%s.%N); c1=$(ticks)
cpu=$(awk -v a="$c0" -v b="$c1" -v s="$t0" -v e="$t1" -v hz="$hz" 'BEGIN { printf "%.3f", (b - a) / hz / (e - s) }')
echo "processor time while idle: $cpu of the wall time"

xwd -name "Whirly Shake" -silent >"$work/window.xwd" || fail "no window named Whirly Shake"

kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
# Ended by SIGTERM after a clean shutdown: 128 + 15.
[ "$rc" -eq 143 ] || fail "exit code $rc after SIGTERM (143 expected)"

# Frames each second; the first second includes start-up. Frames drawn
# are those that changed the picture.
mapfile -t fps < <(grep -E '^fps [0-9]+$' "$work/out.txt" | awk '{ print $2 }')
echo "frames each second: ${fps[*]:-none}"
echo "frames drawn each second: $(grep -E '^drawn [0-9]+$' "$work/out.txt" | awk '{ printf "%s ", $2 }')"
[ "${#fps[@]}" -ge 4 ] || fail "fewer than 4 frame counts"
for n in "${fps[@]:1}"; do
  [ "$n" -ge 27 ] && [ "$n" -le 31 ] || fail "a second of $n frames"
done
# Drawing is done by the processor on a virtual display, but a frame loop
# that never sleeps would take all of a core.
awk -v c="$cpu" -v limit="$cpu_limit" 'BEGIN { exit !(c < limit) }' ||
  fail "busy while idle ($cpu of the wall time, more than $cpu_limit)"

# shellcheck disable=SC2086
"$xwd_check" "$work/window.xwd" "$work/window.png" $checks || fail "the window's picture is wrong"
echo "window e2e passed"
