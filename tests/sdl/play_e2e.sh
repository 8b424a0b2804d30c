#!/usr/bin/env bash
# Plays the start of a milkshake in the real window on a virtual X display,
# by real mouse events: "play" on the menu, the vanilla card of the picker,
# then the sugar dragged down into the cup. Checks the console lines of the
# switches and the pour, and keeps screenshots in WORKDIR.
#
#   play_e2e.sh PROGRAM XWD_CHECK WORKDIR
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  exec xvfb-run -a -n "${WS_FIRST_DISPLAY:-99}" -s "-screen 0 900x1300x24 -nolisten tcp -noreset" bash "$0" --inside "$@"
fi
shift
program=$1 xwd_check=$2 work=$3
mkdir -p "$work"
rm -f "$work"/*.png "$work"/out.txt

"$program" >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
fail() {
  echo "FAIL: $*"
  echo "--- output"; cat "$work/out.txt" || true
  echo "--- errors"; tail -n 20 "$work/err.txt" || true
  kill -KILL "$pid" 2>/dev/null || true
  exit 1
}

win=""
for _ in $(seq 150); do
  win=$(xdotool search --name "Whirly Shake" 2>/dev/null | sed -n 1p) && [ -n "$win" ] && break
  sleep 0.2
done
[ -n "$win" ] || fail "no window named Whirly Shake"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$win")"
# The logical screen (768 x 1136) fills the window's middle, keeping its shape.
to_window() {
  awk -v x="$1" -v y="$2" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 768; if (h / 1136 < s) s = h / 1136
    printf "%d %d", (w - 768 * s) / 2 + x * s, (h - 1136 * s) / 2 + y * s }'
}
move() { xdotool mousemove --window "$win" $(to_window "$1" "$2"); }
click() { move "$1" "$2"; sleep 0.1; xdotool click 1; }
shot() {
  xwd -name "Whirly Shake" -silent >"$work/$1.xwd" || fail "no screenshot"
  "$xwd_check" "$work/$1.xwd" "$work/$1.png" >/dev/null || fail "unreadable screenshot $1"
  rm -f "$work/$1.xwd"
}
wait_line() {
  for _ in $(seq 150); do
    grep -qxE "$1" "$work/out.txt" && return 0
    sleep 0.1
  done
  fail "no line matching \"$1\""
}

click 384 590  # play
wait_line "scenes.scene_flavors"
sleep 1.8      # the cards slide in
click 292 341  # the vanilla card
wait_line "scenes.scene_ingredients"
wait_line "ingredient: sugar"
sleep 0.8      # the sugar slides in
shot sugar_arrived
move 384 227
sleep 0.1
xdotool mousedown 1
for y in 260 300 340 380 420 460 500 540; do
  move 384 "$y"
  sleep 0.05
done
xdotool mouseup 1
wait_line "pour_sound( .*)?"
wait_line "used: sugar"
sleep 1.2
shot sugar_pouring
wait_line "ingredient: milk"
kill -0 "$pid" 2>/dev/null || fail "the game ended"
kill -TERM "$pid"
# Ended by SIGTERM after a clean shutdown: 128 + 15.
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 143 ] || fail "exit code $rc after SIGTERM (143 expected)"
echo "play e2e passed"
