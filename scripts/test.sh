#!/usr/bin/env bash
# Set-up, build and run every test. With --sanitize the build uses
# AddressSanitizer and UndefinedBehaviorSanitizer and fails on any report;
# without it, the fuzz targets then run for a bounded time each (they carry
# the sanitizers of their own).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
dir="$root/build"
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  dir="$root/build-sanitize"
  flags=(-DCMAKE_BUILD_TYPE=Debug -DWS_SANITIZE=ON -DWS_BUILD_BENCH=OFF)
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # Leaks of the system's libraries, not ours.
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
  # The monkey's million random touches run where the sanitizers watch them.
  export WS_MONKEY_EVENTS="${WS_MONKEY_EVENTS:-1000000}"
  # The pictures and sounds are the plain build's: their generators need
  # not run under the sanitizers.
  flags+=(-DWS_RESOURCES_FROM="$(bash "$root/scripts/resources.sh")")
fi
libs=""
if [ "${1:-}" != "--sanitize" ]; then
  # The web build's libraries (made once, then kept: scripts/web.sh) are
  # made while the native build compiles, whose steps leave a core idle
  # now and then; the tests start when both are done.
  bash "$root/web/setup.sh"
  libs="$root/build-web/libraries.log"
  mkdir -p "$root/build-web"
  bash "$root/scripts/web.sh" --libs >"$libs" 2>&1 </dev/null &
  libs_pid=$!
fi
built=0
cmake -S "$root" -B "$dir" "${flags[@]}" && cmake --build "$dir" -j"$(nproc)" && built=1
if [ -n "$libs" ]; then
  if ! wait "$libs_pid"; then
    cat "$libs"
    echo "test.sh: the web build's libraries failed (log: $libs)"
    exit 1
  fi
  cat "$libs"
fi
[ "$built" -eq 1 ] || exit 1
cd "$dir"
ctest --output-on-failure -j"$(nproc)"
if [ "${1:-}" != "--sanitize" ]; then
  bash "$root/fuzz/run.sh" 30
  # The web build, played by touches in headless chromium (once, here in
  # the plain pass). It fails, never skips, where it cannot be set up.
  bash "$root/scripts/web.sh" --test
fi
