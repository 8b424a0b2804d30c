#!/usr/bin/env bash
# One milkshake played by the tour with its sound recorded by SDL's disk
# audio driver, judged by recording_check.
#   recorded_sound.sh TOUR CHECK FLAVOR music-on|music-off FOLDER
set -euo pipefail
tour="$1" check="$2" flavor="$3" music="$4" out="$5"
rm -rf "$out"
mkdir -p "$out"
flag=--listen
[ "$music" = music-off ] && flag=--music-off
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/out.raw" "$tour" "$flavor" "$out" "$flag" >"$out/tour.txt" 2>&1 || {
  tail -20 "$out/tour.txt"
  exit 1
}
"$check" "$out/out.raw" "$out/sounds.txt" "$music"
