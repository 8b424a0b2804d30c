#!/usr/bin/env bash
# The package is reproducible: a second, binary-only build of the same
# checkout, later, in another folder, in another time zone and locale and
# with another umask, gives .deb files byte for byte the same as the first
# build's. On a difference, diffoscope (where installed) names it.
# Where ccache is installed, both builds take the compiler's objects from
# the cache when their input is the same (scripts/package.sh): what the
# compiler is given (sources, flags, the folder once the prefix maps are
# applied) must then be the same in both folders, else it compiles anew;
# everything else the build does runs again here.
#
#   reproducible_test.sh SOURCE FIRST SECOND
set -euo pipefail
source=$1 first=$2 second=$3
debs=("$first"/*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: the first build made no .deb in $first"; exit 1; }
echo "first build: $(date -r "${debs[0]}" -u '+%F %T') UTC in $first"
(umask 0002 && TZ=Pacific/Kiritimati LANG=C.UTF-8 LC_ALL=C.UTF-8 bash "$source/scripts/package.sh" --binary-only "$second")
echo "second build: $(date -u '+%F %T') UTC in $second"
same=yes
for deb in "${debs[@]}"; do
  other=$second/$(basename "$deb")
  if [ ! -f "$other" ]; then
    echo "FAIL: the second build made no $(basename "$deb")"
    same=no
  elif cmp "$deb" "$other"; then
    echo "same bytes: $(basename "$deb") ($(stat -c %s "$deb") bytes, sha256 $(sha256sum "$deb" | cut -c1-16)...)"
  else
    same=no
    if command -v diffoscope >/dev/null; then
      diffoscope --text - "$deb" "$other" | head -n 300 || true
    fi
  fi
done
[ "$(ls "$second"/*.deb | wc -l)" -eq "${#debs[@]}" ] || { echo "FAIL: the builds made other .deb files"; same=no; }
[ "$same" = yes ] || { echo "FAIL: the two builds differ"; exit 1; }
echo "reproducible: ${#debs[@]} packages the same"
