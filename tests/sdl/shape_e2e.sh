#!/usr/bin/env bash
# The game keeps its shape in a window of any other, on a virtual X display:
# in a 1400 x 800 window and in full screen on a 1920 x 1080 (16:9) screen,
# the picture is the game's portrait shape, as tall as the window, centred
# between margins of one colour; the round face of the play button is as
# wide as it is tall; and a real click where the play button is drawn opens
# the flavor picker. Keeps the screenshots in WORKDIR.
#
#   shape_e2e.sh PROGRAM XWD_CHECK WORKDIR
set -euo pipefail

margin=f9bcd2  # the colour beside the game

if [ "${1:-}" != "--inside" ]; then
  # A case per display: a window made wide on a larger screen, then full
  # screen on a 16:9 one.
  xvfb-run -a -n "${WS_FIRST_DISPLAY:-99}" -s "-screen 0 1600x1000x24 -nolisten tcp -noreset" bash "$0" --inside window 1400 800 "$@"
  exec xvfb-run -a -n "${WS_FIRST_DISPLAY:-99}" -s "-screen 0 1920x1080x24 -nolisten tcp -noreset" bash "$0" --inside fullscreen 1920 1080 "$@"
fi
shift
mode=$1 want_w=$2 want_h=$3 program=$4 xwd_check=$5 work=$6
mkdir -p "$work"
out="$work/$mode.txt"
args=()
wm=""
if [ "$mode" = fullscreen ]; then
  # Full screen is the window manager's to give: a small one that honours
  # the request, as a desktop's does.
  matchbox-window-manager -use_titlebar no >/dev/null 2>&1 &
  wm=$!
  sleep 1
  args=(--fullscreen)
fi

"$program" "${args[@]}" >"$out" 2>"$work/$mode.err" &
pid=$!
fail() {
  echo "FAIL ($mode): $*"
  echo "--- output"; tail -n 30 "$out" || true
  echo "--- errors"; tail -n 20 "$work/$mode.err" || true
  kill -KILL "$pid" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  exit 1
}

win=""
for _ in $(seq 150); do
  win=$(xdotool search --name "Whirly Shake" 2>/dev/null | head -n 1) && [ -n "$win" ] && break
  sleep 0.2
done
[ -n "$win" ] || fail "no window named Whirly Shake"
sleep 2
if [ "$mode" = window ]; then
  xdotool windowmove "$win" 0 0
  xdotool windowsize "$win" "$want_w" "$want_h"
fi
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" -eq "$want_w" ] && [ "$HEIGHT" -eq "$want_h" ] || fail "the window is $WIDTH x $HEIGHT, not $want_w x $want_h"

xwd -id "$win" -silent >"$work/$mode.xwd" || fail "no screenshot"
measures=$("$xwd_check" "$work/$mode.xwd" "$work/$mode.png" "frame=$margin" \
  "blob=$(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 768; if (h / 1136 < s) s = h / 1136
    # the play button face, left of its white triangle
    printf "%.5f,%.5f", ((w - 768 * s) / 2 + 300 * s) / w, ((h - 1136 * s) / 2 + 585 * s) / h }')") ||
  fail "unreadable screenshot"
echo "$measures"
read -r _ fx fy fw fh < <(grep '^frame' <<<"$measures")
read -r _ bw bh < <(grep '^blob' <<<"$measures")
# The picture: the game's shape, as tall as the window, centred.
awk -v fw="$fw" -v fh="$fh" -v fx="$fx" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
  ok = fh >= h - 2 && (fw / fh - 768 / 1136) ^ 2 < 0.005 ^ 2 && (fx - (w - fw) / 2) ^ 2 <= 4
  exit !ok }' || fail "the picture is $fw x $fh at x $fx in a $WIDTH x $HEIGHT window"
awk -v bw="$bw" -v bh="$bh" 'BEGIN { exit !(bh > 40 && (bw / bh - 1) ^ 2 < 0.06 ^ 2) }' ||
  fail "the play button's face is $bw x $bh pixels: not round"

# A real click where the play button is drawn.
read -r px py < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
  s = w / 768; if (h / 1136 < s) s = h / 1136
  printf "%d %d\n", (w - 768 * s) / 2 + 384 * s, (h - 1136 * s) / 2 + 590 * s }')
xdotool mousemove --window "$win" "$px" "$py"
sleep 0.1
xdotool click 1
for _ in $(seq 50); do
  grep -qx "scenes.scene_flavors" "$out" && break
  sleep 0.1
done
grep -qx "scenes.scene_flavors" "$out" || fail "a click on the play button did not open the picker"
# The diagnostic touch printer says where the click landed, in logical
# units: within a pixel of the button's middle.
awk '$3 == "PERCENT" && ($1 - 384) ^ 2 + ($2 - 590) ^ 2 < 9 { found = 1 } END { exit !found }' "$out" ||
  fail "the click did not land at the play button's logical place: $(grep PERCENT "$out" | head -n 2)"

kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 143 ] || fail "exit code $rc after SIGTERM (143 expected)"
[ -n "$wm" ] && kill "$wm" 2>/dev/null
echo "shape e2e ($mode) passed: a picture of $fw x $fh, the play button $bw x $bh"
