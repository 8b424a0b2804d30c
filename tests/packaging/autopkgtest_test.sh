#!/usr/bin/env bash
# debian/tests on this machine: autopkgtest's null runner installs the
# package of DIR into the machine itself and runs the tests against the
# installed game. Needs root; without it the test is skipped, except on CI.
# The package is removed again afterwards when it was not installed before.
#
#   autopkgtest_test.sh DIR OUT
set -euo pipefail
dir=$1 out=$2
if [ "$(id -u)" -ne 0 ]; then
  echo "autopkgtest installs the package into this machine: that needs root"
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
if dpkg-query -W -f='${Status}' whirlyshake 2>/dev/null | grep -q "install ok installed"; then
  echo "whirlyshake is installed on this machine already: remove it first (apt-get remove whirlyshake)"
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
trap 'DEBIAN_FRONTEND=noninteractive apt-get remove -y -q -o DPkg::Lock::Timeout=300 whirlyshake >/dev/null 2>&1 || true' EXIT
debs=("$dir"/whirlyshake_*.deb)
dscs=("$dir"/whirlyshake_*.dsc)
rm -rf "$out"
rc=0
autopkgtest -o "$out" "${debs[@]}" "${dscs[@]}" -- null || rc=$?
[ "$rc" -eq 0 ] || { echo "FAIL: autopkgtest ended with $rc"; exit 1; }
grep -qx 'menu PASS' <(sed 's/  */ /g' "$out/summary") || { cat "$out/summary"; echo "FAIL: the menu test did not pass"; exit 1; }
cat "$out/summary"
