#!/usr/bin/env bash
# Set-up, build and start the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" --target whirlyshake resources -j"$(nproc)"
exec "$root/build/whirlyshake"
