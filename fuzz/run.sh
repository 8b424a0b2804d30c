#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each one that
# is present for SECONDS (default 30) on a copy of its seed corpus, in a
# temporary folder: nothing is written into the sources. The targets run
# side by side, as many at once as there are cores. The pictures and sounds are
# the plain build's (build/, made first when missing).
#
#   bash fuzz/run.sh [SECONDS]
#   bash fuzz/run.sh --build      build the targets, run nothing
#
# A crash, a sanitizer report, one input running over 10 s or the process
# going over 2 GiB fails the run (non-zero exit). The input that did it is
# kept in build-fuzz/crashes/ and its path printed; replay it with
# build-fuzz/fuzz_NAME FILE.
set -euo pipefail

seconds="${1:-30}"
build_only=0
if [ "$seconds" = "--build" ]; then
  build_only=1
elif ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: bash fuzz/run.sh [SECONDS | --build]" >&2
  exit 2
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
build="$root/build-fuzz"

if ! command -v clang >/dev/null 2>&1 || ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: SKIPPED, clang is not installed (scripts/setup.sh installs it from scripts/packages.txt)"
  exit 0
fi

mkdir -p "$build"
echo "fuzz: building the fuzz targets with clang"
# The pictures and sounds are the plain build's (scripts/resources.sh):
# their generators are not what is fuzzed.
if ! { resources="$(bash "$root/scripts/resources.sh")" &&
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DWS_RESOURCES_FROM="$resources" &&
  cmake --build "$build" -j"$(nproc)"; } >"$build/build.log" 2>&1 </dev/null; then
  tail -n 60 "$build/build.log"
  echo "fuzz: FAILED to build (full log: $build/build.log)"
  exit 1
fi
if [ "$build_only" -eq 1 ]; then
  echo "fuzz: built"
  exit 0
fi

work="$(mktemp -d -t ws-fuzz.XXXXXX)"
trap 'rm -rf "$work"' EXIT
stamp="$(date +%Y%m%d-%H%M%S)"

# Files of a folder tree copied flat into a corpus folder, named after
# their path so that equal names in two folders stay apart.
add_flat() {
  local from="$1" to="$2"
  shift 2
  [ -d "$from" ] || return 0
  find "$from" -type f "$@" -print0 | while IFS= read -r -d '' f; do
    local rel="${f#"$from"/}"
    cp "$f" "$to/${rel//\//-}"
  done
}

# Inputs too large for the fuzzing itself (which keeps inputs under 64 KiB):
# each is run once, before the fuzzing.
make_large_inputs() {
  local target="$1" dir="$2"
  case "$target" in
    layout)
      awk 'BEGIN {
        printf "{\"display_objects\": [\n"
        for (i = 0; i < 100000; i++)
          printf "%s{\"type\": \"image\", \"name\": \"r%d\", \"filename\": \"assets/images/menu/menu_bg.png\", \"width\": 4, \"height\": 4, \"xPos\": 0.5, \"yPos\": 0.5}\n", (i ? "," : ""), i
        printf "]}\n"
      }' >"$dir/records-100000.json"
      ;;
  esac
}

# Runs one target: its large inputs once, then SECONDS of fuzzing.
fuzz_target() {
  local target="$1"
  local bin="$build/fuzz_$target"
  local corpus="$work/$target" large="$work/$target-large" crashes="$build/crashes/$target-$stamp"
  mkdir -p "$corpus" "$large" "$crashes"
  if [ -d "$here/corpus/$target" ]; then cp -R "$here/corpus/$target/." "$corpus/"; fi
  case "$target" in
    layout) add_flat "$root/resources/assetData" "$corpus" -name '*.json' ;;
    # The sounds and a few pictures of the build's resource folder.
    media)
      add_flat "$build/resources/assets/sound" "$corpus" \( -name '*.wav' -o -name '*.mp3' -o -name '*.ogg' \) -size -64k
      add_flat "$build/resources/assets/images/menu" "$corpus" -name '*.png' -size -64k
      ;;
  esac
  make_large_inputs "$target" "$large"
  local log="$work/$target.log"
  local common=(-rss_limit_mb=2048 -artifact_prefix="$crashes/" -close_fd_mask=1)

  local ok=1
  if [ -n "$(ls -A "$large")" ]; then
    if ! "$bin" "${common[@]}" -timeout=60 "$large"/* >"$log" 2>&1 </dev/null; then
      ok=0
      # The input running when it failed.
      local last
      last="$(grep -o 'Running: .*' "$log" | tail -n 1 | cut -c 10- || true)"
      if [ -f "$last" ]; then cp "$last" "$crashes/"; fi
    fi
  fi
  if [ "$ok" -eq 1 ]; then
    echo "fuzz: fuzz_$target for ${seconds} s on $(find "$corpus" -type f | wc -l) seed inputs"
    if ! "$bin" "${common[@]}" -timeout=10 -max_len=65536 -max_total_time="$seconds" -print_final_stats=1 \
      "$corpus" >"$log" 2>&1 </dev/null; then
      ok=0
    fi
  fi

  if [ "$ok" -eq 1 ]; then
    local runs
    runs="$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | tail -n 1 || true)"
    echo "fuzz: fuzz_$target clean (${runs:-done})"
    rmdir "$crashes" 2>/dev/null || true
  else
    tail -n 60 "$log"
    cp "$log" "$crashes/fuzzer.log"
    echo "fuzz: FAILED fuzz_$target; the log and the input that failed are kept:"
    find "$crashes" -type f | sort | sed 's/^/  /'
    return 1
  fi
}

targets=()
for target in media layout catalogue; do
  if [ -x "$build/fuzz_$target" ]; then
    targets+=("$target")
  else
    echo "fuzz: fuzz_$target not built here, skipped"
  fi
done
# A fuzzer is one process on one core: as many targets run at once as
# there are cores, each for its full SECONDS, the rest after them.
cores="$(nproc)"
failed=0
for ((first = 0; first < ${#targets[@]}; first += cores)); do
  batch=("${targets[@]:first:cores}")
  pids=()
  for target in "${batch[@]}"; do
    fuzz_target "$target" >"$work/$target.out" 2>&1 &
    pids+=($!)
  done
  for i in "${!batch[@]}"; do
    wait "${pids[$i]}" || failed=1
    cat "$work/${batch[$i]}.out"
  done
done
rmdir "$build/crashes" 2>/dev/null || true

if [ "$failed" -ne 0 ]; then
  exit 1
fi
echo "fuzz: all targets clean"
