#!/usr/bin/env bash
# Brings the manual page's template (whirlyshake.6.pot) and its
# translations (<lang>.po, one for each language of LINGUAS) up to
# ../whirlyshake.6.in with po4a, for translators to finish; the build makes
# the translated pages from them (packaging/packaging.cmake).
#
#   bash packaging/man/update.sh [--output FILE]
#
# --output writes only the template, elsewhere (the catalogue test
# compares a fresh one with the one kept here).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cd "$root"
master=packaging/whirlyshake.6.in
opts=(-f man -M UTF-8 --package-name whirlyshake --msgid-bugs-address hello@whirlyshake.example --wrap-po no
  --msgmerge-opt=--backup=none)
if [ "${1:-}" = "--output" ]; then
  out="$2"
  rm -f "$out"
  po4a-updatepo "${opts[@]}" -m "$master" -p "$out" >/dev/null
else
  # Made afresh each time, as --output makes it.
  rm -f "$here/whirlyshake.6.pot"
  po4a-updatepo "${opts[@]}" -m "$master" -p "$here/whirlyshake.6.pot" >/dev/null
  while read -r lang; do
    case "$lang" in ''|'#'*) continue ;; esac
    po4a-updatepo "${opts[@]}" -m "$master" -p "$here/$lang.po" >/dev/null
  done < "$here/LINGUAS"
fi
# The template without its date, so that it changes only when its texts do.
sed -i 's/POT-Creation-Date: [^\\]*\\n//' "${out:-$here/whirlyshake.6.pot}"
