#!/usr/bin/env bash
# lintian on the source and binary packages of DIR (their .changes): no
# error and no warning. The informational and pedantic tags are printed
# with their explanations; an override in debian/ says why it is there.
#
#   lintian_test.sh DIR
set -euo pipefail
changes=("$1"/whirlyshake_*.changes)
[ -f "${changes[0]}" ] || { echo "FAIL: no .changes in $1"; exit 1; }
lintian --version
rc=0
lintian --fail-on error,warning --info --display-info --pedantic --show-overrides "${changes[@]}" || rc=$?
[ "$rc" -eq 0 ] || { echo "FAIL: lintian found errors or warnings (exit $rc)"; exit 1; }
echo "lintian: no error, no warning"
