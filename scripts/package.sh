#!/usr/bin/env bash
# Builds the Debian package of the game: build/packages/whirlyshake_VERSION_ARCH.deb
# (installs the Debian packages it needs first). Install it with
#   sudo apt-get install ./build/packages/whirlyshake_*.deb
#
#   package.sh [BUILD_DIR]     another build folder than build/
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
dir="$(realpath -m "${1:-$root/build}")"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
# What the package holds: the game, its resource folder, its manual page.
cmake --build "$dir" --target whirlyshake resources manual -j"$(nproc)"
rm -f "$dir"/packages/whirlyshake_*.deb
(cd "$dir" && cpack -G DEB)
ls "$dir"/packages/whirlyshake_*.deb
