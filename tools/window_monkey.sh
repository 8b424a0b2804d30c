#!/usr/bin/env bash
# A long random run of the game in a real window on a virtual X display
# (Xvfb, no window manager), by xdotool: clicks, drags, F11, window sizes
# from 1 x 1 to 3000 x 3000 and keys mashed, mixed with moves that carry a
# milkshake on (play on the menu, the picker's strip dragged to the next
# of the nineteen cards and that card chosen, ingredients dragged into the
# cup, the cup into the machine and its buttons, the drink's controls).
# It follows the game's console lines "scenes.*" to know the screen, samples
# the game's resident memory every minute and stops at the first crash.
# A measuring tool, not a test: run it on a sanitizer build for a fault
# the sanitizers see.
#
#   tools/window_monkey.sh [--minutes M] [--seed S] [--first-card N] [--out DIR] PROGRAM [ARGS...]
#
# The picker aims at card N first (1 by default), then at the ones after
# it in turn; a milkshake takes a few minutes, so several monkeys started
# at other cards (each has a display of its own) share the nineteen.
# DIR (default window-monkey/) gets out.txt and err.txt (the game's),
# rss.txt (minute, kB, screen), actions.txt and summary.txt. Exits 0 when
# the game lived to the end and ended cleanly on SIGTERM.
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  exec xvfb-run -a -s "-screen 0 3000x3000x24 -nolisten tcp" bash "$0" --inside "$@"
fi
shift
minutes=30 seed=$$ out=window-monkey card=0
while [ $# -gt 0 ]; do
  case $1 in
    --minutes) minutes=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --first-card) card=$(($2 - 1)); shift 2 ;;
    *) break ;;
  esac
done
program=$1
shift
mkdir -p "$out"
: >"$out/rss.txt"
: >"$out/actions.txt"
RANDOM=$seed

# The sanitizers as scripts/test.sh --sanitize sets them.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}"
# What the game keeps (settings, photos) goes to the run's own folder.
export XDG_CONFIG_HOME="$out/keep/config" XDG_DATA_HOME="$out/keep/data"

"$program" --window "$@" >"$out/out.txt" 2>"$out/err.txt" &
pid=$!
start=$(date +%s)
deadline=$((start + minutes * 60))

summary() {
  {
    echo "seed $seed, $minutes minutes, program $program"
    echo "$1"
    echo "actions: $(wc -l <"$out/actions.txt")"
    echo "screens shown: $(grep -cE '^scenes\.' "$out/out.txt" || true)"
    for s in scene_menu scene_flavors scene_ingredients scene_mix scene_decorate; do
      echo "  $s: $(grep -cx "scenes.$s" "$out/out.txt" || true)"
    done
    echo "flavors chosen: $(sed -n 's/^creating ingredients scene: //p' "$out/out.txt" | sort -u | wc -l) of 19:" \
      "$(sed -n 's/^creating ingredients scene: //p' "$out/out.txt" | sort | uniq -c | awk '{ printf "%s(%s) ", $2, $1 }')"
    echo "rss kB first, last, max: $(awk 'NR == 1 { f = $2 } { l = $2; if ($2 > m) m = $2 } END { print f, l, m }' "$out/rss.txt")"
  } | tee "$out/summary.txt"
}
dead() {
  local rc=0
  wait "$pid" || rc=$?
  summary "CRASH: the game ended with code $rc"
  echo "--- last errors"; tail -n 40 "$out/err.txt"
  exit 1
}

win=""
for _ in $(seq 300); do
  win=$(xdotool search --name "Whirly Shake" 2>/dev/null | sed -n 1p) && [ -n "$win" ] && break
  kill -0 "$pid" 2>/dev/null || dead
  sleep 0.2
done
[ -n "$win" ] || { summary "no window named Whirly Shake"; exit 1; }
sleep 2

# The window's own shape (the logical screen's), where moves are aimed.
homeW=600 homeH=888
fullscreen=0
note() { echo "$(($(date +%s) - start)) $*" >>"$out/actions.txt"; }
scene() { grep -E '^scenes\.' "$out/out.txt" | tail -n 1 | sed 's/^scenes\.//'; }
rnd() { echo $(($1 + RANDOM % ($2 - $1 + 1))); }
geometry() { eval "$(xdotool getwindowgeometry --shell "$win" 2>/dev/null)" || true; }
# Logical units (768 x 1136) to the window's pixels, stretched.
to_window() { awk -v x="$1" -v y="$2" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { printf "%d %d", x * w / 768, y * h / 1136 }'; }
move() { xdotool mousemove --window "$win" $(to_window "$1" "$2") 2>/dev/null || true; }
click() { move "$1" "$2"; sleep 0.05; xdotool click 1 2>/dev/null || true; }
# A drag through the given logical points, with a few steps between each.
drag() {
  local x=$1 y=$2 nx ny i
  shift 2
  move "$x" "$y"
  xdotool mousedown 1 2>/dev/null || true
  while [ $# -ge 2 ]; do
    nx=$1 ny=$2
    shift 2
    for i in 1 2 3 4 5 6; do
      move $((x + (nx - x) * i / 6)) $((y + (ny - y) * i / 6))
      sleep 0.03
    done
    x=$nx y=$ny
  done
  xdotool mouseup 1 2>/dev/null || true
}
# Back to the window's own size, out of full screen, before a move that
# aims at something.
home_window() {
  if [ "$fullscreen" = 1 ]; then
    xdotool key --window "$win" F11 2>/dev/null || true
    fullscreen=0
    sleep 0.3
  fi
  geometry
  if [ "${WIDTH:-0}" != "$homeW" ] || [ "${HEIGHT:-0}" != "$homeH" ]; then
    xdotool windowsize "$win" "$homeW" "$homeH" 2>/dev/null || true
    sleep 0.3
    geometry
  fi
}

keys=(a z space Return Escape Tab BackSpace Up Down Left Right F1 F4 F10 F12 1 9 ctrl+F11 alt+F11 shift+a Super_L)
noise() {
  geometry
  case $(rnd 0 9) in
    0 | 1) local x y; x=$(rnd -20 790) y=$(rnd -20 1160); note "click $x,$y"; click "$x" "$y" ;;
    2 | 3) local a b c d; a=$(rnd 0 768) b=$(rnd 0 1136) c=$(rnd 0 768) d=$(rnd 0 1136)
       note "drag $a,$b $c,$d"; drag "$a" "$b" "$c" "$d" ;;
    4) note "F11"; xdotool key --window "$win" F11 2>/dev/null || true; fullscreen=$((1 - fullscreen)) ;;
    5 | 6) local w h
       if [ $(rnd 0 3) = 0 ]; then w=$(rnd 1 40) h=$(rnd 1 40); else w=$(rnd 1 3000) h=$(rnd 1 3000); fi
       note "size ${w}x$h"; xdotool windowsize "$win" "$w" "$h" 2>/dev/null || true ;;
    7 | 8) local k n i; n=$(rnd 1 12); note "keys $n"
       for i in $(seq "$n"); do k=${keys[$((RANDOM % ${#keys[@]}))]}; xdotool key --window "$win" "$k" 2>/dev/null || true; done ;;
    9) local i; note "taps"
       for i in $(seq "$(rnd 3 15)"); do click "$(rnd 0 768)" "$(rnd 0 1136)"; done ;;
  esac
}

# The card the picker aims at next: each of the nineteen in turn.
cardX() { awk -v p="$1" 'BEGIN { printf "%d", 0.18 * 768 + 0.2 * 768 * (p - 1) }'; }
picker() {
  card=$((card % 19 + 1))
  sleep 1.6  # the cards slide in
  # The strip to its start, then dragged (no momentum) until the card is
  # near the middle; the strip stops at its end.
  local i left x
  for i in 1 2 3 4 5; do drag 68 900 668 900; done
  left=$(($(cardX "$card") - 384))
  ((left > 2300)) && left=2300
  ((left < 0)) && left=0
  x=$(($(cardX "$card") - left))
  while ((left > 0)); do
    i=$((left > 500 ? 500 : left))
    drag 650 900 $((650 - i)) 900
    left=$((left - i))
  done
  note "card $card at $x"
  click "$x" 341
}
ingredients() {
  local y x
  case $(rnd 0 3) in
    0 | 1) y=$(rnd 180 330); note "pour from 384,$y"; drag 384 "$y" 384 620 ;;
    2) x=$(rnd 80 690); note "piece from $x,150"; drag "$x" 150 384 620 ;;
    3) y=$(rnd 180 330); note "scoop from 384,$y"; drag 384 "$y" 284 150 384 540 284 150 384 540 284 150 384 540 ;;
  esac
  sleep 0.4
}
mix() {
  case $(rnd 0 3) in
    0) note "cup in"; drag 142 $(rnd 700 820) 400 760 ;;
    1) note "cup out"; drag 384 $(rnd 600 760) 384 980 ;;
    2 | 3) local x=$((264 + 120 * $(rnd 0 2))); note "button $x"; click "$x" 1006 ;;
  esac
  sleep 0.3
}
decorate() {
  case $(rnd 0 6) in
    0) note "forward"; click 668 1022 ;;
    1) note "drink"; move 384 97; xdotool mousedown 1 2>/dev/null || true; sleep "$(rnd 1 9)"; xdotool mouseup 1 2>/dev/null || true ;;
    2) note "refill"; click 108 97 ;;
    3) note "home"; click 676 97 ;;
    4 | 5 | 6) local x y; x=$(rnd 30 740) y=$(rnd 30 1110); note "deco tap $x,$y"; click "$x" "$y"; sleep 0.2
       click "$(rnd 30 740)" "$(rnd 30 1110)" ;;
  esac
  sleep 0.3
}

next_sample=$start
while :; do
  now=$(date +%s)
  kill -0 "$pid" 2>/dev/null || dead
  if ((now >= next_sample)); then
    echo "$(((now - start) / 60)) $(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status") $(scene)" >>"$out/rss.txt"
    next_sample=$((next_sample + 60))
  fi
  ((now >= deadline)) && break
  if [ $(rnd 0 9) -lt 2 ]; then
    noise
    continue
  fi
  home_window
  case $(scene) in
    scene_menu) note "play"; click 384 590; sleep 0.5 ;;
    scene_flavors) picker; sleep 0.5 ;;
    scene_ingredients) ingredients ;;
    scene_mix) mix ;;
    scene_decorate) decorate ;;
    *) sleep 0.5 ;;
  esac
done

kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
if [ "$rc" -ne 143 ]; then
  summary "FAULT: exit code $rc after SIGTERM (143 expected)"
  tail -n 40 "$out/err.txt"
  exit 1
fi
summary "the game lived to the end and ended cleanly"
