# What the measuring tools that drive the game in a virtual X server share
# (bench/compare.sh, bench/tap_sound.sh): their common options, the build,
# the X server of their own, and starting, finding and stopping programs.
# Sourced, after the tool has set:
#   tool          its name, for its messages
#   build, game, cpus   the defaults of --build, --game and --cpus
#   bench_option NAME VALUE   a function taking the tool's own options; it
#                 returns 1 for a name it does not know
# shellcheck shell=bash disable=SC2154,SC2034

fail() {
  echo "$tool: $*" >&2
  exit 1
}

# The tool's header comment, from its second line to its first line of code.
bench_usage() {
  awk 'NR > 1 && !/^#/ {exit} NR > 1 {sub(/^# ?/, ""); print}' "$1"
}

# Reads the options: --build, --game, --cpus and the tool's own.
bench_parse() {
  local script="$1"
  shift
  while (($#)); do
    case "$1" in
      --build) build="${2:?--build takes a folder}"; shift 2 ;;
      --game) game="${2:?--game takes a program}"; shift 2 ;;
      --cpus) cpus="${2:?--cpus takes a list of cores}"; shift 2 ;;
      -h | --help) bench_usage "$script"; exit 0 ;;
      *)
        bench_option "$1" "${2:-}" || fail "unknown argument $1 (see --help)"
        (($# >= 2)) || fail "$1 takes a value (see --help)"
        shift 2
        ;;
    esac
  done
  [[ -z "$cpus" || "$cpus" =~ ^[0-9,-]+$ ]] || fail "--cpus takes a list of cores such as 2,3"
}

# Outside the X server: builds TARGETS in the build folder (and the game,
# unless --game names one), then runs SCRIPT ARGS again inside an X server
# of its own, with the variable INSIDE set. Inside it, returns.
bench_enter_display() {
  local inside="$1" script="$2"
  shift 2
  [[ -z "${!inside:-}" ]] || return 0
  local targets=() tool_name
  while (($#)) && [[ "$1" != -- ]]; do targets+=("$1"); shift; done
  shift
  for tool_name in xvfb-run xdotool cmake; do
    command -v "$tool_name" >/dev/null || fail "$tool_name is missing (bash scripts/setup.sh installs it)"
  done
  [[ -n "$game" ]] || targets+=(whirlyshake)
  if ((${#targets[@]})); then
    [[ -f "$build/CMakeCache.txt" ]] || fail "no configured build in $build (run scripts/test.sh or cmake first)"
    echo "building ${targets[*]} in $build"
    cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >/dev/null || fail "the build failed"
  fi
  exec xvfb-run -a -s "-screen 0 900x1300x24" env "$inside=1" bash "$script" "$@"
}

# A command on the cores of --cpus, if any.
pinned() {
  if [[ -n "$cpus" ]]; then taskset -c "$cpus" "$@"; else "$@"; fi
}

# A program in the background, on the cores of --cpus: its id in $pid, its
# output in $1. (Not through pinned, whose shell would be $!: taskset runs
# the program in its own process, so $! is the program's.)
started=()
launch() {
  local out="$1"
  shift
  if [[ -n "$cpus" ]]; then
    taskset -c "$cpus" "$@" >"$out" 2>&1 &
  else
    "$@" >"$out" 2>&1 &
  fi
  pid=$!
  started+=("$pid")
}

# Ends a program, by force if it does not end within 5 s.
stop() {
  local p="$1" i
  kill "$p" 2>/dev/null || return 0
  for ((i = 0; i < 50; ++i)); do
    kill -0 "$p" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$p" 2>/dev/null || true
  wait "$p" 2>/dev/null || true
}

# The shown window of process $1 (the program $2, writing to $3), once it
# has one, in $wid, with its size in $WIDTH and $HEIGHT.
window_of() {
  local p="$1" i w
  for ((i = 0; i < 100; ++i)); do
    kill -0 "$p" 2>/dev/null || fail "$(basename "$2") ended before it showed a window: $(tail -n 3 "$3")"
    w="$(xdotool search --onlyvisible --pid "$p" 2>/dev/null | tail -n 1 || true)"
    if [[ -n "$w" ]]; then
      eval "$(xdotool getwindowgeometry --shell "$w")"
      wid="$w"
      return 0
    fi
    sleep 0.1
  done
  fail "$(basename "$2") showed no window in 10 s"
}
