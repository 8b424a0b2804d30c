#!/usr/bin/env bash
# Presses and taps in the real window, by real mouse events on a virtual X
# display: a press on play shows (the pressed and the released picture
# differ where the button is) and a press that slides away taps nothing; a
# 1.5 s press on play opens the picker; then a rainbow milkshake is made by
# drags and clicks up to the decorating screen, where a quick double click
# on a category button places nothing, a fling that starts on a drawer's
# icon scrolls and places nothing, and a slow press on an icon places it.
# Keeps its screenshots in WORKDIR.
#
#   touch_e2e.sh PROGRAM XWD_CHECK WORKDIR
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  exec xvfb-run -a -n "${WS_FIRST_DISPLAY:-99}" -s "-screen 0 900x1300x24 -nolisten tcp -noreset" bash "$0" --inside "$@"
fi
shift
program=$1 xwd_check=$2 work=$3
mkdir -p "$work"
rm -f "$work"/*.png "$work"/*.xwd "$work"/out.txt

"$program" >"$work/out.txt" 2>"$work/err.txt" &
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
  win=$(xdotool search --name "Whirly Shake" 2>/dev/null | head -n 1) && [ -n "$win" ] && break
  sleep 0.2
done
[ -n "$win" ] || fail "no window named Whirly Shake"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$win")"
# The logical screen (768 x 1136) in the window, keeping its shape.
to_window() {
  awk -v x="$1" -v y="$2" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 768; if (h / 1136 < s) s = h / 1136
    printf "%d %d", (w - 768 * s) / 2 + x * s, (h - 1136 * s) / 2 + y * s }'
}
# A box of the logical screen as fractions of the window, for xwd_check.
box() {
  awk -v x0="$1" -v y0="$2" -v x1="$3" -v y1="$4" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 768; if (h / 1136 < s) s = h / 1136; ox = (w - 768 * s) / 2; oy = (h - 1136 * s) / 2
    printf "%.4f,%.4f,%.4f,%.4f", (ox + x0 * s) / w, (oy + y0 * s) / h, (ox + x1 * s) / w, (oy + y1 * s) / h }'
}
move() { xdotool mousemove --window "$win" $(to_window "$1" "$2"); }
click() { move "$1" "$2"; sleep 0.1; xdotool click 1; }
press() { move "$1" "$2"; sleep 0.1; xdotool mousedown 1; }
release() { xdotool mouseup 1; }
# A drag in steps of a frame or so, from (x0, y0) to (x1, y1).
drag() {
  press "$1" "$2"
  for i in 1 2 3 4 5 6 7 8; do
    move "$(awk -v a="$1" -v b="$3" -v i=$i 'BEGIN { print a + (b - a) * i / 8 }')" \
      "$(awk -v a="$2" -v b="$4" -v i=$i 'BEGIN { print a + (b - a) * i / 8 }')"
    sleep 0.04
  done
  release
}
shot() {
  xwd -name "Whirly Shake" -silent >"$work/$1.xwd" || fail "no screenshot"
  "$xwd_check" "$work/$1.xwd" "$work/$1.png" >/dev/null || fail "unreadable screenshot $1"
}
# Pixels of the box (logical units) that differ between two screenshots.
differ() {
  "$xwd_check" "$work/$1.xwd" "diff=$work/$2.xwd:$(box "$3" "$4" "$5" "$6")" | awk '/^differ/ { print $2 }'
}
wait_line() {
  for _ in $(seq 200); do
    grep -qxE "$1" "$work/out.txt" && return 0
    sleep 0.1
  done
  fail "no line matching \"$1\""
}
sounds() { grep -cxE "button_sound [0-9]+" "$work/out.txt" || true; }

# ---- the menu: a press shows, and one that slides away taps nothing
shot menu_at_rest
press 384 590
sleep 0.4
shot play_pressed
move 470 590  # further than a tap may go
sleep 0.4
shot play_released
release
sleep 0.5
pressed=$(differ play_pressed play_released 234 440 534 740)
rest=$(differ menu_at_rest play_released 234 440 534 740)
echo "play button: $pressed pixels differ between pressed and released, $rest between released and at rest"
[ "$pressed" -gt 2000 ] || fail "the pressed and the released play button look alike ($pressed pixels differ)"
[ "$rest" -lt 200 ] || fail "the released play button did not spring back ($rest pixels differ from its rest)"
grep -qx "scenes.scene_flavors" "$work/out.txt" && fail "a press that slid away opened the picker"

# ---- a slow press is a tap
press 384 590
sleep 1.5
release
wait_line "scenes.scene_flavors"
echo "a 1.5 s press on play opened the picker"

# ---- a rainbow milkshake, up to the decorating screen
sleep 1.8  # the cards slide in
click 138 341  # the rainbow card
wait_line "scenes.scene_ingredients"
wait_line "ingredient: sugar"
sleep 0.9
drag 384 227 384 540
wait_line "ingredient: milk"
sleep 0.9
drag 384 227 384 540
wait_line "ingredient: ice"
for key in ice scoop; do
  sleep 1.2  # it slides in, its source comes down
  press 384 377
  for _ in 1 2 3; do
    for y in 320 260 200 150; do move 300 "$y"; sleep 0.04; done  # up to the source: loaded
    for y in 250 350 450 520; do move 384 "$y"; sleep 0.04; done  # down to the cup: emptied
  done
  release
  [ "$key" = ice ] && wait_line "ingredient: scoop"
done
wait_line "scenes.scene_mix"
sleep 1.6  # the cup slides in, "hello"
drag 142 665 340 665
sleep 0.8
click 264 1006  # power
sleep 0.3
click 384 1006  # mix
sleep 4.4
click 504 1006  # whipped topping
sleep 1.3
drag 384 665 384 900
wait_line "scenes.scene_decorate"
sleep 2
shot decorating

# ---- a quick double click on a category button places nothing
before=$(sounds)
click 80 97  # the straws button
sleep 0.1
xdotool click 1  # again, at once: on an item of the drawer it opened
sleep 0.6
shot straws_after_double_click
[ "$(sounds)" -eq $((before + 1)) ] || fail "the double click placed an item ($(sounds) clicks after $before)"
click 8 1128  # the backdrop closes the drawer
sleep 0.4
echo "a double click on a category button placed nothing"

# ---- a fling that starts on an icon scrolls and places nothing
before=$(sounds)
click 536 97  # toppings
sleep 0.6
shot toppings_open
drag 295 800 295 200
sleep 0.6
shot toppings_flung
[ "$(sounds)" -eq $((before + 1)) ] || fail "the fling placed an item ($(sounds) clicks after $before)"
scrolled=$(differ toppings_open toppings_flung 20 20 748 1116)
[ "$scrolled" -gt 20000 ] || fail "the fling did not scroll the drawer ($scrolled pixels changed)"
echo "a fling on the toppings drawer scrolled and placed nothing"

# ---- a slow press on an icon places it
press 295 450
sleep 1.2
release
sleep 0.5
[ "$(sounds)" -eq $((before + 2)) ] || fail "a slow press on an icon placed nothing"
shot placed
echo "a slow press on an icon placed it"

kill -0 "$pid" 2>/dev/null || fail "the game ended"
kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 143 ] || fail "exit code $rc after SIGTERM (143 expected)"
echo "touch e2e passed"
