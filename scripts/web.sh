#!/usr/bin/env bash
# The game in a web browser: the same engine, game and SDL backend built
# with Debian's emscripten into build-web/site, a folder to serve as it is.
#
#   bash scripts/web.sh            build (prints the folder to serve)
#   bash scripts/web.sh --serve    build, then serve it on 127.0.0.1 (PORT, default 8080)
#   bash scripts/web.sh --test     build, then play it in headless chromium by touches
#   bash scripts/web.sh --libs     set up and make the libraries only
#
# Set-up (web/setup.sh) installs emscripten, chromium and the deb-src lines
# for `apt-get source`. The libraries (SDL2, SDL2_image, SDL2_mixer,
# SDL2_ttf, FreeType, Box2D, nlohmann-json) are built from Debian's source
# packages once, into a cache outside the clone keyed by their versions
# (WS_WEB_CACHE, default ${XDG_CACHE_HOME:-~/.cache}/whirlyshake-web).
# Pictures and sounds come from a native build's resource folder
# (WS_NATIVE_BUILD, default build/, whose `resources` target is built).
# WS_JOBS sets the parallel jobs (default: the processors).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode=build
port="${PORT:-8080}"
case "${1:-}" in
  "") ;;
  --serve) mode=serve ;;
  --test) mode=test ;;
  --libs) mode=libs ;;
  -h | --help) sed -n '2,17p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "web.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
esac
jobs="${WS_JOBS:-$(nproc)}"
web="$root/build-web"
native="${WS_NATIVE_BUILD:-$root/build}"

bash "$root/web/setup.sh"

# Emscripten's JavaScript optimizer loads Debian's acorn module.
acorn_dir=$(dpkg -L node-acorn | awk '/\/acorn$/ && !found { print; found = 1 }')
export NODE_PATH="$(dirname "$acorn_dir")${NODE_PATH:+:$NODE_PATH}"
# Debian's emscripten runs on Debian's Python, not on one earlier on the
# PATH (each compile starts it once or more).
export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"

# The libraries, keyed by the compiler's and the source packages' versions
# and by the recipe that builds them.
versions=$(bash "$root/web/libs.sh" versions)
key_text="$(emcc --version | sed -n 1p)
$versions
$(sha256sum "$root/web/libs.sh" | cut -d' ' -f1)"
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
cache="${WS_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/whirlyshake-web}"
prefix="$cache/libs-$key"
if [ ! -f "$prefix/.complete" ]; then
  echo "web.sh: building the libraries into $prefix"
  rm -rf "$prefix" "$cache/work-$key"
  bash "$root/web/libs.sh" "$prefix" "$cache/work-$key" "$jobs"
  printf '%s\n' "$key_text" >"$prefix/versions.txt"
  touch "$prefix/.complete"
  rm -rf "$cache/work-$key"
  # Libraries of earlier versions are not needed again.
  find "$cache" -mindepth 1 -maxdepth 1 -name 'libs-*' ! -name "libs-$key" -exec rm -rf {} +
else
  echo "web.sh: libraries from $prefix"
fi

if [ "$mode" = libs ]; then
  exit 0
fi

# The resource folder of the native build.
resources="$(WS_NATIVE_BUILD="$native" bash "$root/scripts/resources.sh" "$jobs")"

mkdir -p "$web"
# The page's own compiles go through the libraries' stand-ins too
# (web/libs.sh): emscripten's clang, without emcc's Python around each.
bash "$root/web/libs.sh" compilers "$web/bin"
export PATH="$web/bin:$PATH"
# Other libraries: a fresh configuration, so that none is found where the
# last one was.
if [ "$(cat "$web/libraries" 2>/dev/null)" != "$prefix" ]; then rm -f "$web/CMakeCache.txt"; fi
echo "$prefix" >"$web/libraries"
emcmake cmake -S "$root" -B "$web" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DWS_RESOURCES_FROM="$resources" >"$web/configure.log" 2>&1 || {
  cat "$web/configure.log" >&2
  exit 1
}
cmake --build "$web" -j"$jobs"
echo "web.sh: the page is in $web/site (serve that folder; bash scripts/web.sh --serve)"

case "$mode" in
  serve)
    # With the headers a host should send (web/serve.mjs, the README).
    exec node "$root/web/serve.mjs" "$web/site" "$port"
    ;;
  test)
    exec node "$root/web/test/browser_test.mjs" --site "$web/site" --out "$web/test"
    ;;
esac
