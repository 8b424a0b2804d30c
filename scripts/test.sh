#!/usr/bin/env bash
# Set-up, build and run every test. With --sanitize the build uses
# AddressSanitizer and UndefinedBehaviorSanitizer and fails on any report;
# without it, the fuzz targets then run for a bounded time each (they carry
# the sanitizers of their own).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# A line per phase with the seconds it took, to show where the time goes.
phase_start=$SECONDS
phase() {
  echo "test.sh${1:+ $1}: $2 took $((SECONDS - phase_start)) s"
  phase_start=$SECONDS
}
pass="${1:-}"
"$root/scripts/setup.sh"
phase "$pass" "set-up"
dir="$root/build"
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
flags=(-DCMAKE_BUILD_TYPE=None
  "-DCMAKE_C_FLAGS=$(deb_flags CFLAGS) $(deb_flags CPPFLAGS)"
  "-DCMAKE_CXX_FLAGS=$(deb_flags CXXFLAGS) $(deb_flags CPPFLAGS)")
export CCACHE_BASEDIR="$root"
CCACHE_SLOPPINESS=$(ccache -k sloppiness 2>/dev/null || true)
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}locale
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
phase "$pass" "build"
if [ -n "$libs" ]; then
  if ! wait "$libs_pid"; then
    cat "$libs"
    echo "test.sh: the web build's libraries failed (log: $libs)"
    exit 1
  fi
  cat "$libs"
  phase "$pass" "waiting for the web build's libraries"
fi
[ "$built" -eq 1 ] || exit 1
cd "$dir"
ctest --output-on-failure -j"$(nproc)"
phase "$pass" "ctest"
if [ "${1:-}" != "--sanitize" ]; then
  bash "$root/fuzz/run.sh" 30
  phase "$pass" "fuzzing"
  # The web build, played by touches in headless chromium (once, here in
  # the plain pass). It fails, never skips, where it cannot be set up.
  bash "$root/scripts/web.sh" --test
  phase "$pass" "web build and browser test"
fi
