#!/usr/bin/env bash
# Builds the Debian package of the game from debian/ with dpkg-buildpackage,
# as Debian builds packages: from a clean copy of the checkout (its tracked
# files and any new ones not ignored, as they are on disk), with nothing of
# the developer's build folders. Installs the Debian packages it needs
# first. The results land in OUT (build/packages/ by default):
#   whirlyshake_VERSION_ARCH.deb          the game
#   whirlyshake-dbgsym_VERSION_ARCH.deb   its debugging symbols
#   whirlyshake_VERSION.dsc, .tar.xz      the source package (not with --binary-only)
#   whirlyshake_VERSION_ARCH.changes, .buildinfo, build.log
# Install it with
#   sudo apt-get install ./build/packages/whirlyshake_*.deb
#
#   package.sh [--binary-only] [--keep] [OUT]
#     --binary-only   dpkg-buildpackage -b: the binary packages alone
#     --keep          keep the copy the package was built in, OUT/whirlyshake-VERSION/
#
# Every file of the copy has the time of the newest debian/changelog entry
# (SOURCE_DATE_EPOCH), so that two builds of one checkout give the same
# bytes wherever and whenever they run. Where ccache is installed the
# compiler runs through it, with paths taken relative to the copy, so that
# a second build in another folder reuses the first one's objects, and the
# first reuses those of scripts/test.sh's plain build, which compiles the
# game with the same flags in a folder of the same name (what the compiler
# makes of the same input is the same; ccache hashes the sources, the
# flags and, with the prefix maps applied, the folder compiled in, so any
# difference there compiles anew). The build says how many compiles came
# from the cache.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
binary_only=no keep=no out="" statslog=""
for arg in "$@"; do
  case $arg in
    --binary-only) binary_only=yes ;;
    --keep) keep=yes ;;
    -*) echo "package.sh: unknown option $arg" >&2; exit 2 ;;
    *) out=$arg ;;
  esac
done
"$root/scripts/setup.sh"
out="$(realpath -m "${out:-$root/build/packages}")"
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Timestamp)
src=$out/whirlyshake-$version

mkdir -p "$out"
rm -rf "$src"
rm -f "$out"/whirlyshake_* "$out"/whirlyshake-dbgsym_* "$out/build.log" "$out/ccache-stats.log"
mkdir "$src"
# The checkout's files, those deleted but not yet committed left out.
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf - --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner) |
  tar -xf - -C "$src"

if command -v ccache >/dev/null; then
  # The cache named outright: debhelper gives the build a home of its own.
  CCACHE_DIR=$(ccache -k cache_dir)
  # The locale changes the compiler's messages, not what it makes: builds
  # in other locales share the objects.
  CCACHE_SLOPPINESS=$(ccache -k sloppiness)
  CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}locale
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$src" CCACHE_DIR CCACHE_SLOPPINESS
  # This build's own counts, whatever else uses the cache meanwhile.
  statslog="$out/ccache-stats.log"
  export CCACHE_STATSLOG="$statslog"
fi
# What the packages hold is PNG pictures, MP3 sounds and compressed
# debugging sections: dpkg-deb's xz makes them no smaller than gzip (within
# 1 %) at ten times the time, the better part of a build whose objects
# ccache has.
export DPKG_DEB_COMPRESSOR_TYPE=gzip
flags=(-us -uc -J"$(nproc)")
[ "$binary_only" = yes ] && flags+=(-b)
echo "Building the package in $src (log: $out/build.log)"
if ! (cd "$src" && dpkg-buildpackage "${flags[@]}") >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log"
  echo "package.sh: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
fi
[ "$keep" = yes ] || rm -rf "$src"
# (No log where nothing went through the cache, as with CCACHE_DISABLE.)
if [ -n "$statslog" ]; then
  hits=""
  if [ -f "$statslog" ]; then
    hits=$(ccache --show-log-stats | sed -n 's|^ *Hits: *\([0-9]*\) */ *\([0-9]*\).*|\1 of \2|p' | sed -n 1p) || hits=""
  fi
  echo "Compiles taken from the cache: ${hits:-none}"
fi
ls "$out"/whirlyshake_*.deb
