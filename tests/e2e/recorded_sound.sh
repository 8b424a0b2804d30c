#!/usr/bin/env bash
# Milkshakes played by the tour with their sound recorded by SDL's disk
# audio driver, judged by recording_check: three flavors, each with the
# music on and with it switched off on the menu. The six play side by side
# (each at the game's own pace, mostly waiting); every verdict is printed,
# and the test fails if any of them does.
#   recorded_sound.sh TOUR CHECK FOLDER
set -uo pipefail
tour="$1" check="$2" out="$3"
rm -rf "$out"
runs=()
for flavor in vanilla coffee rainbow; do
  for music in music-on music-off; do
    dir="$out/${flavor}_$music"
    mkdir -p "$dir"
    flag=--listen
    [ "$music" = music-off ] && flag=--music-off
    (
      if SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/out.raw" "$tour" "$flavor" "$dir" "$flag" >"$dir/tour.txt" 2>&1; then
        "$check" "$dir/out.raw" "$dir/sounds.txt" "$music" >"$dir/verdict.txt" 2>&1
      else
        { echo "the tour failed:"; tail -20 "$dir/tour.txt"; } >"$dir/verdict.txt"
        false
      fi
    ) &
    runs+=("$!:${flavor}_$music")
  done
done
failed=0
for run in "${runs[@]}"; do
  pid=${run%%:*} name=${run#*:}
  if wait "$pid"; then
    echo "== $name: passed"
  else
    echo "== $name: FAILED"
    failed=1
  fi
  cat "$out/$name/verdict.txt"
done
exit "$failed"
