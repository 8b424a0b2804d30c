#!/usr/bin/env bash
# What the game keeps between runs, by real mouse events in a real window
# on a virtual X display, with folders of the test's own for the settings
# and the photos. A short press on the corner's button opens nothing; held,
# it opens the grown-ups check, and only the right answer opens the corner,
# where the sound is switched off and Spanish chosen. Started again, the
# game has the sound off (its menu switch shows it) and speaks Spanish. A
# milkshake is made and photographed in drinking mode (the flash shows),
# and after another start the photo is on the menu's shelf and opens large.
# Keeps its screenshots in WORKDIR.
#
#   keeping_e2e.sh PROGRAM XWD_CHECK WORKDIR MENU_LAYOUT PO_DIR
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  exec xvfb-run -a -n "${WS_FIRST_DISPLAY:-99}" -s "-screen 0 900x1300x24 -nolisten tcp -noreset" bash "$0" --inside "$@"
fi
shift
program=$1 xwd_check=$2 work=$3 layout=$4 podir=$5
mkdir -p "$work"
rm -rf "$work"/*.png "$work"/*.xwd "$work"/out*.txt "$work/config" "$work/data" "$work/home"
mkdir -p "$work/home"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
settings="$work/config/whirlyshake/settings.json"
photos="$work/data/whirlyshake/photos"
run=0 pid="" win="" out=""

fail() {
  echo "FAIL: $*"
  echo "--- output"; tail -n 40 "$out" || true
  echo "--- errors"; tail -n 20 "$work/err.txt" || true
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  exit 1
}

start() {
  run=$((run + 1))
  out="$work/out$run.txt"
  "$program" >"$out" 2>"$work/err.txt" &
  pid=$!
  win=""
  # A minute at most: among other real-window tests on two loaded cores a
  # start has taken more than half of that.
  for _ in $(seq 300); do
    win=$(xdotool search --name "Whirly Shake" 2>"$work/search.txt" | head -n 1) && [ -n "$win" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the game ended before its window showed"
    sleep 0.2
  done
  if [ -z "$win" ]; then
    # What the display holds instead, for the failure to say.
    echo "--- the windows on $DISPLAY, and the search's own errors"
    for w in $(xdotool search --name "" 2>/dev/null | head -n 20); do echo "$w: $(xdotool getwindowname "$w" 2>&1)"; done
    cat "$work/search.txt" || true
    fail "no window named Whirly Shake"
  fi
  wait_line "scenes.scene_menu"
  sleep 1.5
  eval "$(xdotool getwindowgeometry --shell "$win")"
}
stop() {
  kill -TERM "$pid"
  wait "$pid" || true
  pid=""
  # The window is gone before the next one is looked for.
  for _ in $(seq 50); do xdotool search --name "Whirly Shake" >/dev/null 2>&1 || break; sleep 0.1; done
}
to_window() {
  awk -v x="$1" -v y="$2" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 768; if (h / 1136 < s) s = h / 1136
    printf "%d %d", (w - 768 * s) / 2 + x * s, (h - 1136 * s) / 2 + y * s }'
}
box() {
  awk -v x0="$1" -v y0="$2" -v x1="$3" -v y1="$4" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 768; if (h / 1136 < s) s = h / 1136; ox = (w - 768 * s) / 2; oy = (h - 1136 * s) / 2
    printf "%.4f,%.4f,%.4f,%.4f", (ox + x0 * s) / w, (oy + y0 * s) / h, (ox + x1 * s) / w, (oy + y1 * s) / h }'
}
move() { xdotool mousemove --window "$win" $(to_window "$1" "$2"); }
click() { move "$1" "$2"; sleep 0.1; xdotool click 1; sleep 0.25; }
press() { move "$1" "$2"; sleep 0.1; xdotool mousedown 1; }
release() { xdotool mouseup 1; }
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
differ() {
  "$xwd_check" "$work/$1.xwd" "diff=$work/$2.xwd:$(box "$3" "$4" "$5" "$6")" | awk '/^differ/ { print $2 }'
}
wait_line() {
  for _ in $(seq 200); do
    grep -qxE "$1" "$out" && return 0
    sleep 0.1
  done
  fail "no line matching \"$1\""
}
has_line() { grep -qxE "$1" "$out"; }

# Where the menu's sound switch stands, from its layout file.
read -r sx sy < <(python3 -c '
import json, sys
for o in json.load(open(sys.argv[1]))["display_objects"]:
    if o.get("dispatch") == "toggle_sound":
        print(round(o["xPos"] * 768), round(o["yPos"] * 1136))' "$layout")
switch_box() { echo "$((sx - 80)) $((sy - 80)) $((sx + 80)) $((sy + 80))"; }

# The grown-ups check's sum, answered on its keypad: read in the words of
# the language it asks in (LANG, "" for English), as its catalogue has them.
answer_gate() {
  local lang=${1:-}
  wait_line "parental gate asks: .*"
  local q n
  q=$(grep -E "^parental gate asks: " "$out" | tail -n 1 | sed 's/^parental gate asks: //')
  n=$(python3 - "$q" "${lang:+$podir/$lang.po}" <<'PY'
import re, sys
question, po = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else ""
english = {"plus": "What is %1$s plus %2$s?", "minus": "What is %1$s minus %2$s?", "times": "What is %1$s times %2$s?"}
ones = "zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen seventeen eighteen nineteen".split()
tens = "twenty thirty forty fifty sixty seventy eighty ninety".split()
names = ones + [t + ("-" + ones[k] if k else "") for t in tens for k in range(10)]
words = {w: i for i, w in enumerate(names)}
patterns = dict(english)
if po:
    text = open(po, encoding="utf-8").read()
    for ctx, mid, mstr in re.findall(r'(?m)^(?:msgctxt "([^"]*)"\n)?msgid "([^"]*)"\nmsgstr "([^"]*)"', text):
        if ctx == "number" and mid in words and mstr:
            words = {**words, mstr: words[mid]}
        for op, pat in english.items():
            if mid == pat and mstr:
                patterns[op] = mstr
for op, pat in patterns.items():
    rx = "^" + re.escape(pat).replace(re.escape("%1$s"), "(.+)").replace(re.escape("%2$s"), "(.+)") + "$"
    m = re.match(rx, question)
    if m and m.group(1) in words and m.group(2) in words:
        a, b = words[m.group(1)], words[m.group(2)]
        print(a + b if op == "plus" else a - b if op == "minus" else a * b)
        break
else:
    sys.exit(1)
PY
) || fail "cannot read the question \"$q\""
  echo "the check asks \"$q\": $n"
  for d in $(echo "$n" | grep -o .); do
    if [ "$d" = 0 ]; then col=1 row=3; else col=$(((d - 1) % 3)) row=$(((d - 1) / 3)); fi
    click $((384 + (col - 1) * 144)) $((540 + row * 144))
  done
}

# ---- first run: the corner, only after the check
start
shot menu_first
press 698 90; sleep 0.6; release; sleep 0.5
has_line "parental gate shown" && fail "a short press on the corner's button opened the check"
press 698 90; sleep 2.6; release
wait_line "parental gate shown"
has_line "corner shown" && fail "the corner opened before the check was passed"
shot gate
answer_gate
wait_line "corner shown"
sleep 0.5
shot corner
echo "the corner opened only after the check"
click 609 228  # the sound switch
wait_line "corner: sound off"
sleep 0.4
shot corner_sound_off
grep -q '"sound": false' "$settings" || fail "the sound switched off is not in $settings"
click 384 900  # about
sleep 0.5
shot corner_about
click 384 1028  # back
sleep 0.4
click 384 788  # the photos
sleep 0.5
shot corner_photos
click 384 1028  # back
sleep 0.4
click 384 676  # the language
sleep 0.5
shot corner_languages
click 222 506  # Español
wait_line "language es"
sleep 0.5
shot corner_spanish
click 659 103  # close
wait_line "corner closed"
sleep 0.5
shot menu_after_corner
grep -q '"language": "es"' "$settings" || fail "the language chosen is not in $settings"
stop

# ---- second run: still off, still Spanish; a photo of a milkshake
start
wait_line "settings: sound off music on .* language es"
wait_line "language es"
shot menu_second
changed=$(differ menu_first menu_second $(switch_box))
[ "$changed" -gt 500 ] || fail "the menu's sound switch does not show the sound off after a restart ($changed pixels differ)"
echo "sound off and Spanish after a restart (the switch shows it: $changed pixels)"

click 384 590  # play
wait_line "scenes.scene_flavors"
sleep 1.8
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
  sleep 1.2
  press 384 377
  for _ in 1 2 3; do
    for y in 320 260 200 150; do move 300 "$y"; sleep 0.04; done
    for y in 250 350 450 520; do move 384 "$y"; sleep 0.04; done
  done
  release
  [ "$key" = ice ] && wait_line "ingredient: scoop"
done
wait_line "scenes.scene_mix"
sleep 1.6
drag 142 665 340 665
sleep 0.8
click 264 1006
sleep 0.3
click 384 1006
sleep 4.4
click 504 1006
sleep 1.3
drag 384 665 384 900
wait_line "scenes.scene_decorate"
sleep 2.5
click 668 1022  # forward: drinking mode
sleep 0.6
shot drinking
move 668 1022; sleep 0.1; xdotool click 1  # the camera
# The flash fades in half a second, while the photo flies for 0.6 s,
# from the frame after the photo is taken, which takes a while longer in a
# sanitizer build: the window is captured every tenth of a second until a
# second after the photo is written, and one capture must show it (a
# capture is xwd's alone; comparing them comes after).
rm -f "$work"/flash-*.xwd
written=""
for i in $(seq 100); do
  xwd -name "Whirly Shake" -silent >"$work/flash-$i.xwd" || fail "no screenshot"
  cmp -s "$work/drinking.xwd" "$work/flash-$i.xwd" && rm "$work/flash-$i.xwd"
  if has_line "camera: photo milkshake-.*"; then
    written=${written:-$i}
    [ "$i" -ge $((written + 10)) ] && break
  fi
  sleep 0.1
done
flashed=0
for f in "$work"/flash-*.xwd; do
  [ -f "$f" ] || continue
  n=$(basename "$f" .xwd)
  flashed=$(differ drinking "$n" 100 200 660 1000)
  if [ "$flashed" -gt 20000 ]; then
    mv "$f" "$work/flash.xwd" && "$xwd_check" "$work/flash.xwd" "$work/flash.png" >/dev/null
    break
  fi
done
rm -f "$work"/flash-*.xwd
[ "$flashed" -gt 20000 ] || fail "no flash and no photo flying over the glass ($flashed pixels changed)"
wait_line "camera: photo milkshake-.*"
sleep 1
shot photo_in_frame
n=$(find "$photos" -name 'milkshake-*.png' | wc -l)
[ "$n" -eq 1 ] || fail "$n photos in $photos, 1 expected"
file "$photos"/milkshake-*.png | grep -q 'PNG image data, 600 x 900' || fail "the photo is not a 600 x 900 PNG: $(file "$photos"/*)"
echo "a photo taken: the flash showed and $(ls "$photos")"
stop

# ---- third run: the photo is on the shelf
start
click 384 1056  # the shelf
wait_line "shelf shown 1"
sleep 0.5
shot shelf
click 171 344  # the photo
sleep 0.6
shot shelf_large
large=$(differ shelf shelf_large 100 200 660 1000)
[ "$large" -gt 20000 ] || fail "the photo did not open large ($large pixels changed)"
echo "after a restart the photo is on the shelf and opens large"
click 384 568  # the large photo goes back
sleep 0.4
click 690 86  # the shelf's home
sleep 0.4
# In the corner (asked in Spanish now), the photos copied to Pictures.
press 698 90; sleep 2.6; release
answer_gate es
wait_line "corner shown"
sleep 0.4
click 384 788  # the photos
sleep 0.5
shot corner_photos_one
click 224 926  # copy all to Pictures
wait_line "photos: copied 1 to .*"
sleep 0.4
shot corner_photos_copied
[ "$(find "$HOME/Pictures" -name 'milkshake-*.png' | wc -l)" -eq 1 ] || fail "the photo is not in $HOME/Pictures"
echo "the corner copied the photo to $HOME/Pictures"
stop
echo "keeping e2e passed"
