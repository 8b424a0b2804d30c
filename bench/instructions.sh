#!/usr/bin/env bash
# Instructions per round of the four scaling cases that must be O(N log N)
# or better (the registry's add and remove by name and by tag, timers due
# at once, removing children), at 1,000 and at 10,000, counted by callgrind.
# Unlike times, the counts do not change with the load of a shared machine
# or with where the caches end, so their growth is the growth of the work.
# Only the engine's or the registry's own calls are counted (callgrind's
# --toggle-collect on the functions the timed part calls), and a round is
# the count of three rounds less that of two, so that the set-up and the
# first round's warming up drop out. A measuring tool, not a test.
#
#   bash bench/instructions.sh [--build DIR] [--cpus LIST]
#
# --build  the build folder (default build), whose bench/benchmarks is run
# --cpus   pin valgrind to these cores (taskset's list)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$here/../build"
cpus=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --cpus) cpus="$2"; shift 2 ;;
    *) echo "instructions.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
bench="$build/bench/benchmarks"
[ -x "$bench" ] || { echo "instructions.sh: no $bench (cmake --build $build --target benchmarks)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "instructions.sh: valgrind is not installed" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# count CASE N ROUNDS TOGGLE...: the instructions collected in the toggled
# functions over the case's run.
count() {
  local name="$1" n="$2" rounds="$3"
  shift 3
  local toggles=()
  for t in "$@"; do toggles+=("--toggle-collect=$t"); done
  WS_SCALING_ROUNDS="$rounds" ${cpus:+taskset -c "$cpus"} valgrind --tool=callgrind \
    --callgrind-out-file="$work/out" "${toggles[@]}" \
    "$bench" --benchmark_filter="^BM_Scaling_$name/$n/" >/dev/null 2>"$work/log" ||
    { cat "$work/log" >&2; exit 1; }
  awk '/^(summary|totals):/ { print $2; exit }' "$work/out"
}

perRound() {
  local a b
  a="$(count "$1" "$2" 2 "${@:3}")"
  b="$(count "$1" "$2" 3 "${@:3}")"
  echo $((b - a))
}

printf '%-34s %14s %14s %8s\n' "case (instructions a round)" "1,000" "10,000" "ratio"
row() {
  local name="$1"
  shift
  local small large
  small="$(perRound "$name" 1000 "$@")"
  large="$(perRound "$name" 10000 "$@")"
  awk -v n="$name" -v s="$small" -v l="$large" \
    'BEGIN { printf "%-34s %14d %14d %7.1fx\n", n, s, l, l / s }'
}
row RegistryAddAndRemoveByName 'eng::Dispatcher::dispatchEvent*'
row RegistryAddAndRemoveByTag 'eng::Dispatcher::dispatchEvent*'
row TimersDueAtOnce 'eng::Engine::step*'
row RemoveChildren 'eng::DisplayObject::removeSelf*' 'eng::Group::compact*'
echo "10x more items: N is 10.0x, N log N 13.3x"
