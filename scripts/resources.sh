#!/usr/bin/env bash
# Brings the native build's resource folder up to date and prints its path.
# The plain build (WS_NATIVE_BUILD, default build/) draws
# the pictures and synthesizes the sounds; the sanitizer build, the fuzz
# build and the web build take them from there instead of making their own.
#
#   bash scripts/resources.sh [JOBS]     build output on stderr, the path on stdout
set -euo pipefail
# A caller that has just made the folder and builds the plain build on
# meanwhile names it in WS_RESOURCES_READY: it is not built again here.
if [ -n "${WS_RESOURCES_READY:-}" ]; then
  echo "$WS_RESOURCES_READY"
  exit 0
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
native="$(realpath -m "${WS_NATIVE_BUILD:-$root/build}")"
jobs="${1:-$(nproc)}"
{
  if [ ! -f "$native/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$native" --target resources -j"$jobs"
} >&2 </dev/null
echo "$native/resources"
