#!/usr/bin/env bash
# The catalogues of the game (po/) and of its manual page (packaging/man/):
# every language listed has its file and every file is listed, each passes
# msgfmt --check with every message translated and none fuzzy, the kept
# templates are what the sources give today, and the menu entry, the
# metainfo and the manual pages the build made from them are valid and
# carry every language.
#
#   catalogues_test.sh SOURCE_DIR BUILD_DIR APP_ID
set -uo pipefail
src="$1" build="$2" app="$3"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

languages() { grep -v '^#' "$1/LINGUAS" | sed '/^[[:space:]]*$/d'; }

check_folder() {  # folder template
  local dir="$1" pot="$2" lang stats
  for lang in $(languages "$dir"); do
    [ -f "$dir/$lang.po" ] || fail "$dir/LINGUAS names $lang, which has no $lang.po"
  done
  for po in "$dir"/*.po; do
    lang="$(basename "$po" .po)"
    languages "$dir" | grep -qx "$lang" || fail "$po is not in $dir/LINGUAS"
    if ! stats="$(msgfmt --check --statistics -o /dev/null "$po" 2>&1)"; then
      fail "msgfmt --check $po: $stats"
    elif ! [[ "$stats" =~ ^[0-9]+\ translated\ messages?\.$ ]]; then
      fail "$po is not whole: $stats"
    fi
    msgcmp "$po" "$pot" 2>"$tmp/msgcmp" || fail "$po lacks messages of the template: $(head -n 3 "$tmp/msgcmp")"
  done
}

# The game's catalogues and the template they follow.
check_folder "$src/po" "$src/po/whirlyshake.pot"
bash "$src/po/update.sh" --output "$tmp/game.pot"
diff -u "$src/po/whirlyshake.pot" "$tmp/game.pot" > "$tmp/game.diff" ||
  fail "po/whirlyshake.pot is not what the sources give (run bash po/update.sh --merge): $(head -n 20 "$tmp/game.diff")"

# The manual page's.
check_folder "$src/packaging/man" "$src/packaging/man/whirlyshake.6.pot"
bash "$src/packaging/man/update.sh" --output "$tmp/man.pot"
diff -u "$src/packaging/man/whirlyshake.6.pot" "$tmp/man.pot" > "$tmp/man.diff" ||
  fail "packaging/man/whirlyshake.6.pot is not what the page gives (run bash packaging/man/update.sh): $(head -n 20 "$tmp/man.diff")"

# What the build made of them.
desktop="$build/packaging/$app.desktop" metainfo="$build/packaging/$app.metainfo.xml"
desktop-file-validate "$desktop" || fail "$desktop is not a valid menu entry"
appstreamcli validate --no-net --pedantic "$metainfo" > "$tmp/as" 2>&1 ||
  fail "$metainfo does not validate: $(tail -n 5 "$tmp/as")"
for lang in $(languages "$src/po"); do
  for key in Name GenericName Comment Keywords; do
    grep -q "^$key\[$lang\]=" "$desktop" || fail "$desktop has no $key[$lang]"
  done
  n="$(grep -c "xml:lang=\"$lang\"" "$metainfo")"
  [ "$n" -ge 12 ] || fail "$metainfo carries $n texts in $lang, not all 12"
done
for lang in $(languages "$src/packaging/man"); do
  page="$build/packaging/man/$lang/whirlyshake.6"
  if [ ! -f "$page" ]; then
    fail "no $lang manual page in the build"
    continue
  fi
  grep -q '@WS_' "$page" && fail "$page has placeholders left"
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "$page: $warnings"
done

if [ "$failures" -eq 0 ]; then
  echo "catalogues: all checks passed"
else
  echo "catalogues: $failures checks failed"
  exit 1
fi
