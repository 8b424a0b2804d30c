#!/usr/bin/env bash
# The game as an installed desktop application, from the build as it is:
# the layout `cmake --install` makes, the menu entry and metainfo as their
# validators see them, the manual page, the command line of the installed
# executable, an installed copy moved elsewhere still finding its
# resources, the Debian package CPack makes (what it holds, what it
# depends on), and, on a virtual X display, the game started from its menu
# entry's Exec line surviving a burst of keys on the menu. (What F11 does
# needs a window manager; tests/sdl/keyboard_test.cpp holds it.)
#
#   package_test.sh BUILD APP_ID VERSION XWD_CHECK [--no-window]
set -euo pipefail

build=$1 id=$2 version=$3 xwd_check=$4 window=yes
[ "${5:-}" = "--no-window" ] && window=no
work=$(mktemp -d "${TMPDIR:-/tmp}/whirlyshake-package.XXXXXX")
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
step() { echo "--- $*"; }

sizes="16 22 24 32 48 64 128 256 512"
# The pixel size of a PNG, from its header: "W H".
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'; }
# The entries of a folder, one line, sorted.
entries() { (cd "$1" && find . -mindepth 1 -maxdepth 1 -printf '%f\n' | LC_ALL=C sort | tr '\n' ' '); }

step "install into a temporary prefix"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.txt" || { cat "$work/install.txt"; fail "cmake --install"; }
[ "$(entries "$prefix")" = "bin share " ] || fail "prefix holds: $(entries "$prefix")"
[ "$(entries "$prefix/bin")" = "whirlyshake " ] || fail "bin/ holds: $(entries "$prefix/bin")"
[ -x "$prefix/bin/whirlyshake" ] || fail "bin/whirlyshake is not executable"
[ "$(entries "$prefix/share")" = "applications icons man metainfo whirlyshake " ] ||
  fail "share/ holds: $(entries "$prefix/share")"
res=$prefix/share/whirlyshake
[ "$(entries "$res")" = "assetData assets fonts " ] || fail "share/whirlyshake/ holds: $(entries "$res")"
for f in assetData/menu/menu.json assets/images/menu/title.png assets/sound/click.wav fonts/CherryBomb-Regular.otf; do
  [ -s "$res/$f" ] || fail "share/whirlyshake/$f is missing"
done
# Everything of the build's resource folder, and only that, but the icons,
# which live in the icon theme.
diff <(cd "$build/resources" && find . -type f ! -path './assets/images/icons/*' | LC_ALL=C sort) \
  <(cd "$res" && find . -type f | LC_ALL=C sort) >"$work/diff.txt" ||
  { cat "$work/diff.txt"; fail "share/whirlyshake differs from the build's resource folder"; }
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ "$(entries "$prefix/share/applications")" = "$id.desktop " ] || fail "no $id.desktop"
[ "$(entries "$prefix/share/metainfo")" = "$id.metainfo.xml " ] || fail "no $id.metainfo.xml"
for s in $sizes; do
  icon=$prefix/share/icons/hicolor/${s}x$s/apps/$id.png
  [ -f "$icon" ] || fail "no icon $icon"
  [ "$(png_size "$icon")" = "$s $s" ] || fail "icon $icon is $(png_size "$icon")"
done
[ "$(entries "$prefix/share/icons/hicolor" | wc -w)" -eq 9 ] || fail "icon sizes: $(entries "$prefix/share/icons/hicolor")"
man=$prefix/share/man/man6/whirlyshake.6.gz
gzip -t "$man" || fail "the manual page is not gzip"
MANWIDTH=80 man --warnings -E UTF-8 -l "$man" >"$work/man.txt" 2>"$work/man-warnings.txt" || fail "man cannot show it"
[ ! -s "$work/man-warnings.txt" ] || { cat "$work/man-warnings.txt"; fail "the manual page has warnings"; }
for word in --fullscreen --window --mute --help --version F11 share/whirlyshake "$version"; do
  grep -qF -- "$word" "$work/man.txt" || fail "the manual page does not mention $word"
done

step "validate the menu entry and the metainfo"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Categories=Game;KidsGame;' "$desktop" || fail "Categories"
grep -qx "Icon=$id" "$desktop" || fail "Icon"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "launchable"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "release $version"
# The age rating: no violence, advertising, purchases, data collection or
# online interaction; every attribute given is "none".
for a in violence-cartoon violence-realistic money-advertising money-purchasing social-info social-chat \
  social-audio social-contacts social-location; do
  grep -qF "<content_attribute id=\"$a\">none</content_attribute>" "$metainfo" || fail "content rating $a"
done
! grep -q '<content_attribute id="[^"]*">[^n]' "$metainfo" || fail "a content attribute is not none"
# Each screenshot it names is one the build made, at the size it states.
shots=$(grep -o '<image[^>]*>[^<]*</image>' "$metainfo")
[ "$(echo "$shots" | wc -l)" -ge 2 ] || fail "fewer than two screenshots"
while read -r line; do
  file=$(echo "$line" | sed 's#.*/\([^/<]*\)</image>#\1#')
  w=$(echo "$line" | sed -n 's/.*width="\([0-9]*\)".*/\1/p')
  h=$(echo "$line" | sed -n 's/.*height="\([0-9]*\)".*/\1/p')
  [ -f "$build/screenshots/$file" ] || fail "screenshot $file is not made by the build"
  [ "$(png_size "$build/screenshots/$file")" = "$w $h" ] || fail "screenshot $file is not $w x $h"
done <<<"$shots"

step "the installed executable's command line"
exe=$prefix/bin/whirlyshake
[ "$("$exe" --version)" = "whirlyshake $version" ] || fail "--version says: $("$exe" --version)"
"$exe" --help >"$work/help.txt" || fail "--help ends with $?"
grep -qF -- --fullscreen "$work/help.txt" || fail "--help"
rc=0
"$exe" --loud >"$work/out.txt" 2>"$work/err.txt" || rc=$?
[ "$rc" -eq 2 ] || fail "an unknown option ends with $rc, not 2"
[ ! -s "$work/out.txt" ] || fail "an unknown option prints on standard output"
grep -qF "unknown option: --loud" "$work/err.txt" && grep -qF -- --fullscreen "$work/err.txt" ||
  fail "an unknown option does not print the help"

step "an installed copy moved elsewhere finds its resources"
moved=$work/moved/usr
mkdir -p "$work/moved"
mv "$prefix" "$moved"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$moved/bin/whirlyshake" --mute >"$work/run.txt" 2>&1 &
pid=$!
for _ in $(seq 150); do
  grep -q '^scenes.scene_menu$' "$work/run.txt" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
sleep 0.5
kill -0 "$pid" 2>/dev/null || { cat "$work/run.txt"; fail "the moved copy ended early"; }
kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
pid=""
[ "$rc" -eq 143 ] || { cat "$work/run.txt"; fail "the moved copy ended with $rc after SIGTERM (143 expected)"; }
grep -q '^scenes.scene_menu$' "$work/run.txt" || { cat "$work/run.txt"; fail "no menu"; }
! grep -E 'no resource folder|missing|unreadable|fault' "$work/run.txt" || fail "the moved copy lacks resources"

step "the Debian package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.txt" 2>&1 ||
  { cat "$work/cpack.txt"; fail "cpack"; }
debs=("$work"/deb/whirlyshake_*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made: $(ls "$work/deb")"
deb=${debs[0]}
echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) KiB"
[ "$(dpkg-deb -f "$deb" Package)" = whirlyshake ] || fail "Package"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version: $(dpkg-deb -f "$deb" Version)"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "Section"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libc6; do
  echo ", $depends," | grep -qE "[ ,]$lib( \(|,)" || fail "Depends does not name $lib"
done
dpkg-deb -c "$deb" | awk '{ print $2, $6 }' >"$work/contents.txt"
! grep -v '^root/root ' "$work/contents.txt" || fail "files not owned by root"
for f in ./usr/bin/whirlyshake ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
  ./usr/share/man/man6/whirlyshake.6.gz ./usr/share/whirlyshake/assetData/menu/menu.json \
  ./usr/share/whirlyshake/fonts/CherryBomb-Regular.otf; do
  grep -qxF "root/root $f" "$work/contents.txt" || fail "the package lacks $f"
done
for s in $sizes; do
  grep -qxF "root/root ./usr/share/icons/hicolor/${s}x$s/apps/$id.png" "$work/contents.txt" || fail "icon $s"
done
! grep -q 'usr/share/whirlyshake/assets/images/icons' "$work/contents.txt" || fail "icons in the resource folder"
# What it holds is what `cmake --install` puts under the prefix.
diff <(awk '{ print $2 }' "$work/contents.txt" | sed 's#^\./usr/*#./#; s#/$##; s#^\.$##' | sed '/^$/d' | LC_ALL=C sort) \
  <(cd "$moved" && find . -mindepth 1 | LC_ALL=C sort) >"$work/diff.txt" ||
  { cat "$work/diff.txt"; fail "the package and the installed tree differ"; }
dpkg-deb -x "$deb" "$work/root"
file "$work/root/usr/bin/whirlyshake" | grep -q ', stripped' || fail "the packaged executable is not stripped"
[ "$("$work/root/usr/bin/whirlyshake" --version)" = "whirlyshake $version" ] || fail "the packaged executable"

[ "$window" = yes ] || { echo "package test passed (no window part)"; exit 0; }

step "started from its menu entry, on a virtual X display, under a burst of keys"
# The entry's Exec line, run as a launcher runs it: by the shell, with the
# prefix's bin/ on the PATH.
exec_line=$(sed -n '/^\[Desktop Entry\]/,/^\[/{s/^Exec=//p}' "$moved/share/applications/$id.desktop")
[ -n "$exec_line" ] || fail "no Exec line"
cat >"$work/window.sh" <<EOF
set -euo pipefail
PATH="$moved/bin:\$PATH" SDL_AUDIODRIVER=dummy sh -c "exec $exec_line" >"$work/game.txt" 2>&1 &
pid=\$!
fail() { echo "FAIL: \$*"; echo "--- game"; cat "$work/game.txt"; kill -KILL "\$pid" 2>/dev/null; exit 1; }
win=\$(timeout 20 xdotool search --sync --name '^Whirly Shake\$' | head -n 1) || fail "no window"
sleep 2  # the menu's title lands
kill -0 "\$pid" || fail "the game ended"
geometry=\$(xdotool getwindowgeometry "\$win" | tail -n +2)
xwd -id "\$win" -silent >"$work/before.xwd"
# The play, more-games and sound buttons of the menu.
menu="0.37,0.52=5cc85c 0.30,0.80=a77be8 0.62,0.74=3fb8d6"
"$xwd_check" "$work/before.xwd" "$work/before.png" \$menu || fail "the menu is not on screen"
# The keys go to the window that has the focus: the game's.
timeout 10 xdotool windowfocus --sync "\$win" || fail "the window takes no focus"
# Keys and chords a child might hit, then random keys (the seed is printed);
# not Alt+F4, which belongs to the window manager.
keys="Escape ctrl+q ctrl+w ctrl+c ctrl+z super Super_L alt+Tab ctrl+alt+t ctrl+alt+Delete alt+Return
  ctrl+F11 alt+F11 F1 F5 F10 F12 Return space BackSpace Tab Menu Print ctrl+shift+q ctrl+n ctrl+o alt+space"
RANDOM=\${SEED:-\$\$}
echo "random keys from seed \$RANDOM"
pool=(a b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4 5 6 7 8 9 Up Down Left Right
  Home End Page_Up Page_Down Insert Delete Escape Return space F1 F2 F3 F5 F6 F7 F8 F9 F10 F12)
mods=("" "" "" ctrl+ alt+ shift+ super+ ctrl+shift+ ctrl+alt+)
for i in \$(seq 60); do
  keys="\$keys \${mods[RANDOM % \${#mods[@]}]}\${pool[RANDOM % \${#pool[@]}]}"
done
xdotool key --clearmodifiers --delay 8 \$keys
sleep 1.5
kill -0 "\$pid" || fail "the game ended under the keys"
[ "\$(xdotool getwindowgeometry "\$win" | tail -n +2)" = "\$geometry" ] || fail "the window changed size"
[ "\$(grep -c '^scenes\.' "$work/game.txt")" -eq 1 ] || fail "the keys changed the screen"
xwd -id "\$win" -silent >"$work/after.xwd"
"$xwd_check" "$work/after.xwd" "$work/after.png" \$menu || fail "the menu is gone"
kill -TERM "\$pid"
rc=0
wait "\$pid" || rc=\$?
[ "\$rc" -eq 143 ] || fail "exit code \$rc after SIGTERM (143 expected)"
EOF
xvfb-run -a -s "-screen 0 900x1300x24 -nolisten tcp" bash "$work/window.sh" || fail "the window part"
echo "package test passed"
