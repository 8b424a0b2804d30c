#!/usr/bin/env bash
# Set-up, build and run every test.
#
#   bash scripts/test.sh             everything, as CI does: the plain build's
#                                    tests, the fuzzers, the browser test and
#                                    the sanitizer build's tests
#   bash scripts/test.sh --plain     the plain build's tests, the fuzzers and
#                                    the browser test
#   bash scripts/test.sh --sanitize  the sanitizer build's tests alone
#
# The sanitizer build uses AddressSanitizer and UndefinedBehaviorSanitizer
# and fails on any report; the fuzz targets carry the sanitizers of their
# own and run for a bounded time each.
#
# Most of the plain build's tests wait rather than compute (real windows
# idling and clicked, sound played at its own pace, packages built and
# installed), so in a whole run the sanitizer build and the fuzz build
# compile meanwhile, at the lowest priority (nice 19): they take only the
# processor time the tests leave. Likewise the fuzzers run, at the lowest
# priority, while the sanitizer build's real-window tests wait.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# A line per phase with the seconds it took, to show where the time goes.
phase_start=$SECONDS
phase() {
  echo "test.sh: $1 took $((SECONDS - phase_start)) s"
  phase_start=$SECONDS
}
case "${1:-}" in
  "") plain=1 sanitize=1 ;;
  --plain) plain=1 sanitize=0 ;;
  --sanitize) plain=0 sanitize=1 ;;
  *)
    echo "usage: bash scripts/test.sh [--plain | --sanitize]" >&2
    exit 2
    ;;
esac
jobs="$(nproc)"
# The real-window tests run side by side: each mostly waits on its own
# virtual display.
windows=$((jobs > 4 ? jobs : 4))

"$root/scripts/setup.sh"
phase "set-up"

# The plain build compiles with the flags the Debian package is built with
# (dpkg-buildflags with debian/rules' options, CMake's None type, as
# debhelper configures it), so the tests run the code the package ships.
# Through ccache, with paths taken relative to the checkout (the package's
# builds take theirs relative to their copy, scripts/package.sh), in a
# folder of the name the package builds in: the package's builds
# (tests/packaging) find the game's objects in the cache. (Linking is not
# cached: the test programs keep the linker's defaults, which start each
# of the many test processes sooner than the package's -z now.)
deb_flags() {
  (cd "$root" && DEB_BUILD_MAINT_OPTIONS="$(sed -n 's/^export DEB_BUILD_MAINT_OPTIONS *= *//p' debian/rules)" \
    dpkg-buildflags --get "$1")
}
export CCACHE_BASEDIR="$root"
CCACHE_SLOPPINESS=$(ccache -k sloppiness 2>/dev/null || true)
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}locale

# The sanitizers' settings, for the sanitizer build's tests.
sanitizer_env() {
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # Leaks of the system's libraries, not ours.
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
  # The monkey's million random touches run where the sanitizers watch them.
  export WS_MONKEY_EVENTS="${WS_MONKEY_EVENTS:-1000000}"
}

# Configures and builds the sanitizer build. Its pictures and sounds are
# the plain build's: their generators need not run under the sanitizers.
# It is compiled by clang (as the fuzz targets are), which compiles code
# instrumented and unoptimized in about half the time g++ takes; the plain
# build stays on g++, the package's compiler, so the two compilers each
# see all of the code.
build_sanitize() {
  local resources
  resources="$(bash "$root/scripts/resources.sh" "$jobs")" &&
    cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DWS_SANITIZE=ON -DWS_BUILD_BENCH=OFF \
      -DWS_RESOURCES_FROM="$resources" &&
    cmake --build "$root/build-sanitize" -j"$jobs"
}

# Runs a build folder's tests: those that compute, as many at once as there
# are cores, then the real-window tests side by side. Both sets run, and
# the failures of both are shown.
run_tests() {
  local dir="$1" name="$2" rc=0
  (cd "$dir" && ctest --output-on-failure -j"$jobs" -LE window) || rc=1
  phase "$name: ctest"
  (cd "$dir" && ctest --output-on-failure -j"$windows" -L window) || rc=1
  phase "$name: ctest, the real-window tests"
  return "$rc"
}

failed=0
if [ "$plain" -eq 1 ]; then
  # The web build's libraries (made once, then kept: scripts/web.sh) are
  # made while the native build compiles, whose steps leave a core idle
  # now and then.
  bash "$root/web/setup.sh"
  mkdir -p "$root/build-web"
  libs="$root/build-web/libraries.log"
  bash "$root/scripts/web.sh" --libs >"$libs" 2>&1 </dev/null &
  libs_pid=$!
  built=0
  # The resource folder first: the sanitizer and fuzz builds take it, and
  # start as soon as it is made, behind the rest of the plain build and its
  # tests (the folder is not made again meanwhile: WS_RESOURCES_READY).
  background_pid=""
  if cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=None \
    "-DCMAKE_C_FLAGS=$(deb_flags CFLAGS) $(deb_flags CPPFLAGS)" \
    "-DCMAKE_CXX_FLAGS=$(deb_flags CXXFLAGS) $(deb_flags CPPFLAGS)" &&
    cmake --build "$root/build" --target resources -j"$jobs"; then
    if [ "$sanitize" -eq 1 ]; then
      mkdir -p "$root/build-sanitize"
      background_log="$root/build-sanitize/background.log"
      (
        renice -n 19 -p "$BASHPID" >/dev/null
        export WS_RESOURCES_READY="$root/build/resources"
        build_sanitize && bash "$root/fuzz/run.sh" --build
      ) >"$background_log" 2>&1 </dev/null &
      background_pid=$!
    fi
    cmake --build "$root/build" -j"$jobs" && built=1
  fi
  phase "plain: build"
  if [ "$built" -ne 1 ]; then
    wait "$libs_pid" || true
    [ -z "$background_pid" ] || kill "$background_pid" 2>/dev/null || true
    exit 1
  fi

  run_tests "$root/build" plain || failed=1

  if ! wait "$libs_pid"; then
    cat "$libs"
    echo "test.sh: the web build's libraries failed (log: $libs)"
    exit 1
  fi
  cat "$libs"
  phase "plain: waiting for the web build's libraries"
  # The web build, played by touches in headless chromium. It fails, never
  # skips, where it cannot be set up.
  bash "$root/scripts/web.sh" --test || failed=1
  phase "web build and browser test"
  if [ "$sanitize" -eq 0 ]; then
    bash "$root/fuzz/run.sh" 30 || failed=1
    phase "fuzzing"
  fi
fi

if [ "$sanitize" -eq 1 ]; then
  if [ -n "${background_pid:-}" ]; then
    if ! wait "$background_pid"; then
      tail -n 80 "$background_log"
      echo "test.sh: the sanitizer or the fuzz build failed (log: $background_log)"
      exit 1
    fi
    phase "sanitizer and fuzz builds (the rest of their time)"
  else
    build_sanitize || exit 1
    phase "sanitizer: build"
  fi
  sanitizer_env
  (cd "$root/build-sanitize" && ctest --output-on-failure -j"$jobs" -LE window) || failed=1
  phase "sanitizer: ctest"
  fuzz_pid=""
  if [ "$plain" -eq 1 ]; then
    nice -n 19 bash "$root/fuzz/run.sh" 30 >"$root/build-fuzz/run.log" 2>&1 </dev/null &
    fuzz_pid=$!
  fi
  (cd "$root/build-sanitize" && ctest --output-on-failure -j"$windows" -L window) || failed=1
  phase "sanitizer: ctest, the real-window tests"
  if [ -n "$fuzz_pid" ]; then
    wait "$fuzz_pid" || failed=1
    cat "$root/build-fuzz/run.log"
    phase "fuzzing (the rest of its time)"
  fi
fi

if [ "$failed" -ne 0 ]; then
  echo "test.sh: FAILED (the failures are shown above)"
  exit 1
fi
echo "test.sh: every test passed"
