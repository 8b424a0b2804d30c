#!/usr/bin/env bash
# Makes the template whirlyshake.pot from the texts of the files that
# POTFILES names, and with --merge brings every <lang>.po up to it
# (msgmerge), as translators expect:
#
#   bash po/update.sh [--merge] [--output FILE]
#
# --output writes the template elsewhere (the catalogue test compares a
# fresh one with the one kept here).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
out="$here/whirlyshake.pot"
merge=0
while [ $# -gt 0 ]; do
  case "$1" in
    --merge) merge=1 ;;
    --output) out="$2"; shift ;;
    *) echo "usage: $0 [--merge] [--output FILE]" >&2; exit 2 ;;
  esac
  shift
done
its="$(ls /usr/share/gettext/its/metainfo.its 2>/dev/null || ls /usr/share/gettext-*/its/metainfo.its | head -n1)"

mapfile -t files < <(grep -v '^#' "$here/POTFILES" | sed '/^$/d')
code=() desktop=() metainfo=()
for f in "${files[@]}"; do
  case "$f" in
    *.desktop.in) desktop+=("$f") ;;
    *.metainfo.xml.in) metainfo+=("$f") ;;
    *) code+=("$f") ;;
  esac
done

cd "$root"
common=(--from-code=UTF-8 --add-comments=TRANSLATORS --package-name=whirlyshake --msgid-bugs-address=hello@whirlyshake.example
  --no-wrap --add-location=file)
tmp="$(mktemp)"
trap 'rm -f "$tmp"' EXIT
xgettext "${common[@]}" -o "$tmp" -L C++ \
  --keyword=tr:1,1t --keyword=tr:1c,2,2t --keyword=trn:1,2,3t --keyword=N_ --keyword=NC_:1c,2 "${code[@]}"
sed -i 's/charset=CHARSET/charset=UTF-8/' "$tmp"
[ ${#desktop[@]} -eq 0 ] || xgettext "${common[@]}" -j -o "$tmp" -L Desktop -k \
  --keyword=Name --keyword=GenericName --keyword=Comment --keyword=Keywords "${desktop[@]}"
[ ${#metainfo[@]} -eq 0 ] || xgettext "${common[@]}" -j -o "$tmp" --its="$its" "${metainfo[@]}"
# The template without its date, so that
# the file changes only when its texts do.
sed -e '/^"POT-Creation-Date:/d' "$tmp" > "$out"

if [ "$merge" = 1 ]; then
  while read -r lang; do
    case "$lang" in ''|'#'*) continue ;; esac
    msgmerge --quiet --update --backup=none --no-wrap --add-location=file "$here/$lang.po" "$out"
  done < "$here/LINGUAS"
fi
