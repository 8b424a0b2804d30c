#!/usr/bin/env bash
# The menu's two sound switches in the real window on a virtual X display,
# tapped by real mouse events, with the game's sound recorded by SDL's disk
# audio driver. The music switch silences the tune and nothing else (its own
# click is heard); the sound switch silences the effects and nothing else
# (the tune plays on); each switch's picture shows its state and the other
# stays as it was. Screenshots and the recording stay in WORKDIR.
#
#   switches_e2e.sh PROGRAM XWD_CHECK RECORDING_LEVELS WORKDIR
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  exec xvfb-run -a -n "${WS_FIRST_DISPLAY:-99}" -s "-screen 0 900x1300x24 -nolisten tcp -noreset" bash "$0" --inside "$@"
fi
shift
program=$1 xwd_check=$2 levels=$3 work=$4
mkdir -p "$work"
rm -f "$work"/*.png "$work"/*.xwd "$work"/out.txt "$work"/out.raw

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw" "$program" >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
fail() {
  echo "FAIL: $*"
  echo "--- output"; tail -n 40 "$work/out.txt" || true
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
sleep 2.5  # the menu's tune has faded in
eval "$(xdotool getwindowgeometry --shell "$win")"
# The logical screen (768 x 1136) fills the window's middle, keeping its shape.
to_window() {
  awk -v x="$1" -v y="$2" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 768; if (h / 1136 < s) s = h / 1136
    printf "%d %d", (w - 768 * s) / 2 + x * s, (h - 1136 * s) / 2 + y * s }'
}
# A box of the logical screen as fractions of the window, for xwd_check.
box() {
  awk -v x0="$1" -v y0="$2" -v x1="$3" -v y1="$4" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 768; if (h / 1136 < s) s = h / 1136
    ox = (w - 768 * s) / 2; oy = (h - 1136 * s) / 2
    printf "%.4f,%.4f,%.4f,%.4f", (ox + x0 * s) / w, (oy + y0 * s) / h, (ox + x1 * s) / w, (oy + y1 * s) / h }'
}
# The switches (layout "menu/menu": 180 units wide at 0.54 W and 0.8 W, 0.78 H).
sound_box=$(box 325 796 505 976)
music_box=$(box 524 796 704 976)
click() { xdotool mousemove --window "$win" $(to_window "$1" "$2"); sleep 0.1; xdotool click 1; }
shot() {
  xwd -name "Whirly Shake" -silent >"$work/$1.xwd" || fail "no screenshot"
  "$xwd_check" "$work/$1.xwd" "$work/$1.png" >/dev/null || fail "unreadable screenshot $1"
}
# Pixels of a box that differ between two screenshots.
differ() {
  "$xwd_check" "$work/$1.xwd" "diff=$work/$2.xwd:$3" | sed -n 's/^differ //p'
}
# The recording's length in seconds so far: where a tap falls in it.
now() { awk -v n="$(stat -c %s "$work/out.raw")" 'BEGIN { printf "%.3f", n / 176400 }'; }
marks=()
tap() {
  marks+=("$1=$(now)")
  click "$2" "$3"
  sleep 2.2
}

marks+=("start=$(now)")
sleep 1.5
shot both_on
tap music_off 614 886
shot music_off
tap sound_off 415 886
shot both_off
tap music_on 614 886
shot sound_off
tap sound_on 415 886
shot both_on_again
marks+=("end=$(now)")

kill -0 "$pid" 2>/dev/null || fail "the game ended"
kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 143 ] || fail "exit code $rc after SIGTERM (143 expected)"

# The pictures: the switch tapped changes, the other does not.
[ "$(differ both_on music_off "$music_box")" -gt 500 ] || fail "the music switch does not show the music off"
[ "$(differ both_on music_off "$sound_box")" -eq 0 ] || fail "the sound switch changed with the music switch"
[ "$(differ music_off both_off "$sound_box")" -gt 500 ] || fail "the sound switch does not show the sound off"
[ "$(differ music_off both_off "$music_box")" -eq 0 ] || fail "the music switch changed with the sound switch"
[ "$(differ both_off sound_off "$music_box")" -gt 500 ] || fail "the music switch does not show the music on again"
[ "$(differ both_on both_on_again "$sound_box")" -lt 50 ] || fail "the sound switch does not show the sound on again"
[ "$(differ both_on both_on_again "$music_box")" -lt 50 ] || fail "the music switch does not show the music on again"

# The sound: each stretch judged by the recording's levels.
echo "taps at: ${marks[*]}"
"$levels" switches "$work/out.raw" "${marks[@]}" || fail "the recording"
rm -f "$work"/*.xwd
echo "switches e2e passed"
