#!/usr/bin/env bash
# Tap to sound: how long after a tap the game's mixed output leaves silence.
# The game runs in a virtual X server with SDL's dummy audio driver (which
# takes the mixer's buffers at the pace a sound card would), the music off
# and the effects on; xdotool taps the menu's sound switch, a real mouse
# press and release each time, at uneven moments. Every second tap turns
# the effects back on, which says so with a click. The game measures in
# itself (WS_TAP_STATS=1): from the SDL event's timestamp of the release
# that made the sound to the first sample that is not zero in the buffer
# SDL_mixer mixes for the device. A measuring tool, not a test: it prints
# the median and the worst and never fails on a figure.
#
#   bash bench/tap_sound.sh [--build DIR] [--game PROGRAM] [--taps N] [--cpus LIST]
#
# --build  the build folder (default build); the game is built there first
# --game   another game executable to measure, e.g. a copy of an older
#          build kept beside its resource folder
# --taps   taps that make a sound (default 40; as many again turn it off)
# --cpus   pin the game to these cores (taskset's list, e.g. 2,3)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
tool=tap_sound.sh
build="$root/build"
game=""
taps=40
cpus=""
bench_option() {
  case "$1" in
    --taps) taps="$2" ;;
    *) return 1 ;;
  esac
}
# shellcheck source=bench/common.sh
source "$here/common.sh"
bench_parse "${BASH_SOURCE[0]}" "$@"
[[ "$taps" =~ ^[1-9][0-9]*$ ]] || fail "--taps takes a whole number from 1"

bench_enter_display WS_TAP_DISPLAY "${BASH_SOURCE[0]}" -- "$@"

[[ -n "$game" ]] || game="$build/whirlyshake"
[[ -x "$game" ]] || fail "$game is missing or cannot run"

tmp="$(mktemp -d)"
cleanup() {
  local p
  for p in "${started[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

# The game's own settings: music off, effects on, in a folder of its own.
mkdir -p "$tmp/config/whirlyshake"
printf '{"app": "whirlyshake", "version": 1, "sound": true, "music": false}\n' >"$tmp/config/whirlyshake/settings.json"
out="$tmp/game.out"
run=(env SDL_AUDIODRIVER=dummy WS_TAP_STATS=1 XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" "$game")
launch "$out" "${run[@]}"
window_of "$pid" "$game" "$out"
sleep 2  # the menu settles
eval "$(xdotool getwindowgeometry --shell "$wid")"
# The sound switch: 54 % across, 78 % down.
x=$((WIDTH * 54 / 100)) y=$((HEIGHT * 78 / 100))
xdotool mousemove --window "$wid" "$x" "$y"

for ((i = 0; i < 2 * taps; ++i)); do
  xdotool mousedown 1
  sleep 0.05
  xdotool mouseup 1
  # Uneven pauses, so that the taps fall at every point of the frame and
  # of the mixer's buffer.
  sleep "0.$((400 + RANDOM % 500))"
done
sleep 0.5
grep '^tap to sound [0-9]' "$out" | awk '{print $4}' >"$tmp/ms" || true
n=$(wc -l <"$tmp/ms")
((n > 0)) || fail "no sound was measured after $((2 * taps)) taps: $(tail -n 3 "$out")"
sort -n "$tmp/ms" | awk -v taps="$taps" -v game="$game" -v cpus="$cpus" '{a[NR] = $1}
  END {
    median = NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
    printf "%s%s: %d of %d taps made a sound\n", game, cpus ? " (cores " cpus ")" : "", NR, taps
    printf "tap to sound, ms: median %s, best %s, worst %s (target: median <= 15, worst <= 30)\n", median, a[1], a[NR]
  }'
