#!/usr/bin/env bash
# F11 on a virtual X display with no window manager (Xvfb alone): nothing
# carries out the full-screen request, so the window keeps its size. The
# picture must still fit the window, before F11, after it and after each
# press that follows: the menu's bottom row (the purple button) and the
# band along its bottom edge are where they belong.
#
#   fullscreen_e2e.sh PROGRAM XWD_CHECK WORKDIR
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  exec xvfb-run -a -n "${WS_FIRST_DISPLAY:-99}" -s "-screen 0 1024x768x24 -nolisten tcp -noreset" bash "$0" --inside "$@"
fi
shift
program=$1 xwd_check=$2 work=$3
mkdir -p "$work"
rm -f "$work"/*.png "$work"/out.txt

"$program" --window >"$work/out.txt" 2>"$work/err.txt" &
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
for _ in $(seq 150); do
  grep -qx "scenes.scene_menu" "$work/out.txt" && break
  sleep 0.1
done
sleep 1.5
# The purple button of the menu's bottom row, and the band at the bottom
# (beside the shelf's button in its middle).
checks="0.30,0.78=a77be8 0.72,0.97=ff8fb8"
shot() {
  xwd -name "Whirly Shake" -silent >"$work/$1.xwd" || fail "no screenshot"
  # shellcheck disable=SC2086
  "$xwd_check" "$work/$1.xwd" "$work/$1.png" $checks || fail "the picture does not fit the window $2"
  rm -f "$work/$1.xwd"
}
shot before "before F11"
for press in 1 2 3; do
  xdotool key --window "$win" F11
  sleep 1.5
  kill -0 "$pid" 2>/dev/null || fail "the game ended"
  shot "f11_$press" "after F11 pressed $press times"
done
kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
# Ended by SIGTERM after a clean shutdown: 128 + 15.
[ "$rc" -eq 143 ] || fail "exit code $rc after SIGTERM (143 expected)"
echo "fullscreen e2e passed"
