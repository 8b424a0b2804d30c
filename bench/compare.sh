#!/usr/bin/env bash
# The game beside a plain SDL2 program doing the same drawing (bench/baseline):
# CPU per frame on the menu, on the flavor picker at rest and while a finger
# drags its strip, start-up to the first frame, and peak memory. Both run
# one after the other in the same X server, under the same conditions, in
# every round; each figure is the median over the rounds, and the ratio is
# game / baseline. A measuring tool, not a test: it never fails on a figure.
#
#   bash bench/compare.sh [--build DIR] [--game PROGRAM] [--runs N] [--seconds S] [--cpus LIST]
#
# --build  the build folder (default build); the game, the baseline and the
#          start-up probe are built there first
# --game   another game executable to measure, e.g. a copy of an older build
#          kept beside its resource folder
# --runs   rounds (default 3); start-up is measured 2N+1 times each
# --seconds  the window over which CPU time is counted (default 5)
# --cpus   pin the game, the baseline and the start-up probe to these cores
#          (taskset's list, e.g. 2,3), the same ones for both sides
#
# The game is driven as a player would: xdotool clicks "play" on the menu and
# drags the strip of the picker, one mouse move a frame. CPU time is the
# run time of all the process's threads (/proc/PID/task/*/schedstat) over
# the window, divided by the frames drawn in
# it (the "drawn" lines both programs print with WS_FRAME_STATS=1; the
# game skips frames that change nothing), with the frames due (the "fps"
# lines) and drawn a second beside it. Start-up is from the
# start of the process to the first picture the X server holds in its
# window. Peak memory is VmHWM of /proc/PID/status.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
tool=compare.sh
build="$root/build"
game=""
runs=3
seconds=5
cpus=""
bench_option() {
  case "$1" in
    --runs) runs="$2" ;;
    --seconds) seconds="$2" ;;
    *) return 1 ;;
  esac
}
# shellcheck source=bench/common.sh
source "$here/common.sh"
bench_parse "${BASH_SOURCE[0]}" "$@"
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || fail "--runs takes a whole number from 1"
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || fail "--seconds takes a whole number of seconds from 1"

# Everything runs inside a virtual X server of its own.
bench_enter_display WS_COMPARE_DISPLAY "${BASH_SOURCE[0]}" baseline first_frame -- "$@"

[[ -n "$game" ]] || game="$build/whirlyshake"
baseline="$build/bench/baseline/baseline"
probe="$build/bench/baseline/first_frame"
for f in "$game" "$baseline" "$probe"; do
  [[ -x "$f" ]] || fail "$f is missing or cannot run"
done

export SDL_AUDIODRIVER=dummy
export WS_FRAME_STATS=1
tmp="$(mktemp -d)"
cleanup() {
  local p
  for p in "${started[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

# CPU time of every thread of process $1 so far, in nanoseconds: the
# scheduler's own count, where /proc/PID/stat counts in ticks of 10 ms
# (a whole tick is a tenth of the game's CPU in some windows).
# Threads that end take their count with them, so over a window in which
# one ended the ticks of /proc/PID/stat, which keep it, are used instead.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%.0f\n", n}'; }
tick=$(getconf CLK_TCK)
tick_ns() { awk -v t="$tick" '{printf "%.0f\n", ($14 + $15) * 1e9 / t}' "/proc/$1/stat"; }
threads() { ls "/proc/$1/task" 2>/dev/null | sort; }
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }
stat_lines() { grep -c '^fps [0-9]' "$1" || true; }

median() {
  sort -g | awk '{a[NR] = $1} END {
    if (NR == 0) print "n/a"; else if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}

# Counts CPU time of process $1 (output in $2) over the window, and adds the
# CPU per frame drawn (ms; n/a when none was), the share of a core (%), the
# frames due a second and the frames drawn a second to the records of
# name $3.
measure() {
  local p="$1" out="$2" name="$3" l0 l1 c0 c1 s0 s1 k0 k1 t0 t1
  l0=$(stat_lines "$out")
  t0=$(threads "$p")
  k0=$(tick_ns "$p")
  c0=$(cpu_ns "$p")
  s0=$(date +%s.%N)
  sleep "$seconds"
  c1=$(cpu_ns "$p")
  k1=$(tick_ns "$p")
  t1=$(threads "$p")
  s1=$(date +%s.%N)
  if [[ -n "$(comm -23 <(echo "$t0") <(echo "$t1"))" ]]; then
    echo "  $name: a thread ended in the window, so its CPU is counted in ticks" >&2
    c0=$k0
    c1=$k1
  fi
  l1=$(stat_lines "$out")
  # The lines of the seconds inside the window: "fps N" then "drawn N".
  local counts
  counts=$(awk -v from=$((l0 + 1)) -v to="$l1" '
    /^fps [0-9]/ { n++; if (n >= from && n <= to) { due += $2; k++ } }
    /^drawn [0-9]/ { if (n >= from && n <= to) drawn += $2 }
    END { if (k == 0) print "n/a"; else printf "%.2f %.2f\n", due / k, drawn / k }' "$out")
  [[ "$counts" != "n/a" ]] || fail "$name: no frame counted in the window (is the program stuck?)"
  awk -v c=$((c1 - c0)) -v s0="$s0" -v s1="$s1" -v counts="$counts" 'BEGIN {
    split(counts, f, " "); due = f[1]; drawn = f[2]
    cpu = c / 1e9; wall = s1 - s0
    per = drawn > 0 ? sprintf("%.3f", 1000 * cpu / (wall * drawn)) : "n/a"
    printf "%s %.2f %s %s\n", per, 100 * cpu / wall, due, drawn }' >>"$tmp/$name"
}

# One finger going back and forth over the picker, below the cards, with a
# mouse move every frame, until the file $1 is removed.
drag_loop() {
  local flag="$1" y=$((HEIGHT * 3 / 4)) a=$((WIDTH * 8 / 10)) b=$((WIDTH * 2 / 10)) from to i
  while [[ -e "$flag" ]]; do
    for dir in 0 1; do
      if ((dir == 0)); then from=$a to=$b; else from=$b to=$a; fi
      local cmd=(mousemove --window "$wid" "$from" "$y" mousedown 1)
      for ((i = 1; i <= 30; ++i)); do
        cmd+=(sleep 0.033 mousemove --window "$wid" $((from + (to - from) * i / 30)) "$y")
      done
      cmd+=(mouseup 1)
      xdotool "${cmd[@]}" 2>/dev/null || true
    done
  done
}

game_round() {
  local out="$tmp/game.out"
  launch "$out" "$game"
  local p="$pid"
  sleep 2  # the window SDL keeps is the one there after start-up
  window_of "$p" "$game" "$out"
  measure "$p" "$out" menu.game
  peak_kb "$p" >>"$tmp/menu.game.kb"

  # Play, at the middle of the window and 52 % down.
  xdotool mousemove --window "$wid" $((WIDTH / 2)) $((HEIGHT * 52 / 100)) click 1
  local i
  for ((i = 0; i < 30; ++i)); do
    grep -q '^creating select scene' "$out" && break
    sleep 0.1
  done
  grep -q '^creating select scene' "$out" || fail "the game did not go to the flavor picker after the click on play"
  sleep 2.5  # the cards slide in; the strip scrolls from 1300 ms on
  measure "$p" "$out" idle.game

  local flag="$tmp/dragging"
  touch "$flag"
  drag_loop "$flag" &
  local dragger=$!
  sleep 0.5
  measure "$p" "$out" drag.game
  rm -f "$flag"
  wait "$dragger" || true
  xdotool mouseup 1 2>/dev/null || true
  # A drag taken for a tap on a card would have left the picker.
  [[ "$(sed -n '/^creating select scene/,$p' "$out" | grep -c '^creating ')" == 1 ]] ||
    fail "the game left the flavor picker while the strip was dragged"
  peak_kb "$p" >>"$tmp/picker.game.kb"
  stop "$p"
}

baseline_round() {
  local out="$tmp/baseline.out" what
  for what in menu idle drag; do
    local cmd=("$baseline" --screen menu)
    [[ "$what" == menu ]] || cmd=("$baseline" --screen picker)
    [[ "$what" != drag ]] || cmd+=(--drag)
    launch "$out" "${cmd[@]}"
    local p="$pid"
    sleep 1.5
    window_of "$p" "$baseline" "$out"
    measure "$p" "$out" "$what.baseline"
    case "$what" in
      menu) peak_kb "$p" >>"$tmp/menu.baseline.kb" ;;
      drag) peak_kb "$p" >>"$tmp/picker.baseline.kb" ;;
    esac
    stop "$p"
  done
}

startup() {
  local name="$1"
  shift
  local line
  line="$(pinned "$probe" -- "$@" 2>/dev/null | grep -E '^(picture after|no picture|the program ended)' || true)"
  [[ "$line" == "picture after "* ]] || fail "start-up of $(basename "$1"): ${line:-no answer from the probe}"
  awk '{print $3}' <<<"$line" >>"$tmp/$name.ms"
}

echo "$runs rounds of $seconds s windows; the game is $game${cpus:+; both on cores $cpus}"
for ((r = 1; r <= runs; ++r)); do
  echo "round $r of $runs"
  if ((r % 2)); then
    game_round
    baseline_round
  else
    baseline_round
    game_round
  fi
  for who in game baseline; do
    printf '  %-8s CPU ms a frame: menu %s, picker at rest %s, dragged %s\n' "$who" \
      "$(sed -n "${r}p" "$tmp/menu.$who" | cut -d' ' -f1)" "$(sed -n "${r}p" "$tmp/idle.$who" | cut -d' ' -f1)" \
      "$(sed -n "${r}p" "$tmp/drag.$who" | cut -d' ' -f1)"
  done
done
echo "start-up, $((2 * runs + 1)) times each"
for ((r = 1; r <= 2 * runs + 1; ++r)); do
  startup start.game "$game"
  startup start.baseline "$baseline" --screen menu
done

# column k (1: ms per frame drawn, 2: % of a core, 3: frames due a second,
# 4: frames drawn a second) of the records of a name
col() { awk -v k="$2" '$k != "n/a" {print $k}' "$tmp/$1" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "n/a" || b == "n/a" || b == 0) print "n/a"; else printf "%.2f", a / b }'; }
# whether value v meets "<= limit" (or "<" with strict)
meets() {
  awk -v v="$1" -v lim="$2" -v strict="${3:-}" 'BEGIN {
    if (v == "n/a") print "?"; else if (strict ? v < lim : v <= lim) print "yes"; else print "NO" }'
}

row() { printf '%-46s %9s %9s %7s   %-26s %s\n' "$@"; }
echo
row "" game baseline ratio target met
for s in menu idle drag; do
  case "$s" in
    menu) label="menu" ;;
    idle) label="picker at rest" ;;
    drag) label="picker, strip dragged" ;;
  esac
  g=$(col "$s.game" 1) b=$(col "$s.baseline" 1) q=$(ratio "$g" "$b")
  target="" met=""
  if [[ "$s" != idle ]]; then target="ratio <= 0.25"; met=$(meets "$q" 0.25); fi
  row "$label: CPU ms per frame drawn" "$g" "$b" "$q" "$target" "$met"
  g=$(col "$s.game" 2) b=$(col "$s.baseline" 2) q=$(ratio "$g" "$b")
  target="" met=""
  if [[ "$s" != drag ]]; then target="game <= 2 % of a core"; met=$(meets "$g" 2); fi
  row "$label: % of a core" "$g" "$b" "$q" "$target" "$met"
  row "$label: frames due a second" "$(col "$s.game" 3)" "$(col "$s.baseline" 3)" "" "" ""
  row "$label: frames drawn a second" "$(col "$s.game" 4)" "$(col "$s.baseline" 4)" "" "" ""
done
g=$(median <"$tmp/start.game.ms") b=$(median <"$tmp/start.baseline.ms") q=$(ratio "$g" "$b")
row "start-up to the first menu, ms" "$g" "$b" "$q" "ratio <= 0.9" "$(meets "$q" 0.9)"
for s in menu picker; do
  g=$(median <"$tmp/$s.game.kb") b=$(median <"$tmp/$s.baseline.kb")
  g=$(awk -v k="$g" 'BEGIN { printf "%.1f", k / 1024 }') b=$(awk -v k="$b" 'BEGIN { printf "%.1f", k / 1024 }')
  q=$(ratio "$g" "$b")
  row "peak memory, $s (VmHWM), MB" "$g" "$b" "$q" "ratio <= 1.2" "$(meets "$q" 1.2)"
done
echo
echo "The game reaches the picker through the menu, whose pictures its picker figures include;"
echo "the baseline draws the picker from its start."
