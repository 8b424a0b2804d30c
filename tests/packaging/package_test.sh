#!/usr/bin/env bash
# The game as an installed desktop application:
# - the tree `cmake --install` makes of the build as it is (its layout, the
#   fonts as links to Debian's, an installed copy moved elsewhere still
#   finding its resources);
# - the Debian package dpkg-buildpackage made (package_build_deb): its
#   fields and dependencies, what it holds (the same as that tree, in
#   Debian's places), the menu entry and metainfo as their validators see
#   them, the manual page, the command line of its executable, the credits
#   of the libraries it depends on;
# - the package installed into this machine with apt-get (as root): the
#   game started from its menu entry's Exec line on a virtual X display,
#   surviving a burst of keys on the menu, then apt-get remove taking away
#   every file it brought. (What F11 does needs a window manager;
#   tests/sdl/keyboard_test.cpp holds it.) Without root that part is
#   skipped (exit 77), except on CI.
#
#   package_test.sh BUILD APP_ID VERSION XWD_CHECK PACKAGES SOURCE [--no-window]
set -euo pipefail

build=$1 id=$2 version=$3 xwd_check=$4 packages=$5 source=$6 window=yes
[ "${7:-}" = "--no-window" ] && window=no
work=$(mktemp -d "${TMPDIR:-/tmp}/whirlyshake-package.XXXXXX")
pid="" installed=no
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ "$installed" = yes ] && DEBIAN_FRONTEND=noninteractive apt-get remove -y -q -o DPkg::Lock::Timeout=300 whirlyshake >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
step() { echo "--- $*"; }

sizes="16 22 24 32 48 64 128 256 512"
fonts="LiberationSans-Regular.ttf LiberationSans-Bold.ttf CherryBomb-Regular.otf"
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
[ "$(entries "$res")" = "assetData assets fonts locale " ] || fail "share/whirlyshake/ holds: $(entries "$res")"
for f in assetData/menu/menu.json assets/images/menu/title.png assets/sound/click.wav \
  locale/es/LC_MESSAGES/whirlyshake.mo locale/ja/LC_MESSAGES/whirlyshake.mo fonts/NotoSansCJKjp-Bold.subset.otf; do
  [ -s "$res/$f" ] || fail "share/whirlyshake/$f is missing"
done
# Everything of the build's resource folder, and only that, but the icons,
# which live in the icon theme, the fonts that are links to the system's
# files the build copied, and the tests' pseudo-language. (The fonts cut
# down to the catalogues' characters are files of their own.)
diff <(cd "$build/resources" && find . -type f ! -path './assets/images/icons/*' ! -path './locale/en@pseudo/*' \
  \( ! -path './fonts/*' -o -name 'Noto*' \) | LC_ALL=C sort) \
  <(cd "$res" && find . -type f | LC_ALL=C sort) >"$work/diff.txt" ||
  { cat "$work/diff.txt"; fail "share/whirlyshake differs from the build's resource folder"; }
[ "$(entries "$res/fonts")" = "$(entries "$build/resources/fonts")" ] || fail "fonts/ holds: $(entries "$res/fonts")"
for f in $fonts; do
  [ -L "$res/fonts/$f" ] || fail "fonts/$f is not a link"
  cmp -s "$res/fonts/$f" "$build/resources/fonts/$f" || fail "fonts/$f does not lead to the font the build copied"
done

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
debs=("$packages"/whirlyshake_*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "package_build_deb made: $(ls "$packages")"
deb=${debs[0]}
echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) KiB"
[ "$(dpkg-deb -f "$deb" Package)" = whirlyshake ] || fail "Package"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version: $(dpkg-deb -f "$deb" Version)"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "Section"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for p in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libc6 fonts-liberation2 fonts-cherrybomb; do
  echo ", $depends," | grep -qE "[ ,]$p( \(|,)" || fail "Depends does not name $p"
done
# Each library package it depends on, but the compiler's and C library's
# own, is credited by name in the copyright file and in the credits.
for p in $(echo "$depends" | tr ',' '\n' | sed 's/ *(.*//; s/^ *//'); do
  case $p in libc6 | libgcc-s1 | libstdc++6 | fonts-*) continue ;; esac
  name=$(sed -n "s/^  \(.*\) ($p):.*/\1/p" "$source/debian/copyright")
  [ -n "$name" ] || fail "debian/copyright does not credit $p"
  grep -qx "  $name - .*" "$source/packaging/credits.txt" || fail "packaging/credits.txt does not credit $name ($p)"
done
dpkg-deb -c "$deb" | awk '{ print $2, $6 }' >"$work/contents.txt"
! grep -v '^root/root ' "$work/contents.txt" || fail "files not owned by root"
for f in ./usr/games/whirlyshake ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
  ./usr/share/man/man6/whirlyshake.6.gz ./usr/share/whirlyshake/assetData/menu/menu.json \
  ./usr/share/doc/whirlyshake/copyright ./usr/share/doc/whirlyshake/changelog.gz \
  ./usr/share/whirlyshake/locale/ar/LC_MESSAGES/whirlyshake.mo ./usr/share/whirlyshake/fonts/NotoSansArabic-Bold.subset.ttf \
  ./usr/share/man/es/man6/whirlyshake.6.gz ./usr/share/man/fr/man6/whirlyshake.6.gz; do
  grep -qxF "root/root $f" "$work/contents.txt" || fail "the package lacks $f"
done
for s in $sizes; do
  grep -qxF "root/root ./usr/share/icons/hicolor/${s}x$s/apps/$id.png" "$work/contents.txt" || fail "icon $s"
done
! grep -q 'usr/share/whirlyshake/assets/images/icons' "$work/contents.txt" || fail "icons in the resource folder"
! grep -qF 'en@pseudo' "$work/contents.txt" || fail "the package holds the pseudo-language"
# What it holds is what `cmake --install` puts under the prefix, with the
# executable in games/, and Debian's copyright and changelog.
diff <(awk '{ print $2 }' "$work/contents.txt" | sed 's#^\./usr/*#./#; s#/$##; s#^\.$##; s#^\./games#./bin#' |
  sed '/^$/d; \#^\./share/doc#d' | LC_ALL=C sort) \
  <(cd "$moved" && find . -mindepth 1 | LC_ALL=C sort) >"$work/diff.txt" ||
  { cat "$work/diff.txt"; fail "the package and the installed tree differ"; }
root=$work/root
dpkg-deb -x "$deb" "$root"
cmp "$root/usr/share/doc/whirlyshake/copyright" "$source/debian/copyright" || fail "the copyright file is not debian/copyright"
# The fonts: relative links to the files of the font packages it depends on.
for f in $fonts; do
  link=$root/usr/share/whirlyshake/fonts/$f
  [ -L "$link" ] || fail "fonts/$f is not a link"
  target=$(readlink "$link")
  case $target in /*) fail "fonts/$f leads to $target, not a relative path" ;; esac
  system=$(realpath -m "/usr/share/whirlyshake/fonts/$target")
  owner=$(dpkg -S "$system" 2>/dev/null | cut -d: -f1) || fail "fonts/$f leads to $system, which no package holds"
  echo ", $depends," | grep -qE "[ ,]$owner," || fail "fonts/$f leads into $owner, which Depends does not name"
done
file "$root/usr/games/whirlyshake" | grep -q ', stripped' || fail "the packaged executable is not stripped"

step "its menu entry and metainfo"
desktop=$root/usr/share/applications/$id.desktop
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Categories=Game;KidsGame;' "$desktop" || fail "Categories"
grep -qx "Icon=$id" "$desktop" || fail "Icon"
for s in $sizes; do
  icon=$root/usr/share/icons/hicolor/${s}x$s/apps/$id.png
  [ "$(png_size "$icon")" = "$s $s" ] || fail "icon $icon is $(png_size "$icon")"
done
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "launchable"
grep -qF '<project_license>MIT</project_license>' "$metainfo" || fail "project_license"
# The release is the newest entry of debian/changelog.
released=$(date -u -d "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Date)" +%F)
grep -qF "<release version=\"$version\" date=\"$released\"/>" "$metainfo" || fail "release $version of $released"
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

step "its manual page"
man=$root/usr/share/man/man6/whirlyshake.6.gz
gzip -t "$man" || fail "the manual page is not gzip"
MANWIDTH=80 man --warnings -E UTF-8 -l "$man" >"$work/man.txt" 2>"$work/man-warnings.txt" || fail "man cannot show it"
[ ! -s "$work/man-warnings.txt" ] || { cat "$work/man-warnings.txt"; fail "the manual page has warnings"; }
for word in --fullscreen --window --mute --help --version F11 /usr/share/whirlyshake /usr/games/whirlyshake "$version"; do
  grep -qF -- "$word" "$work/man.txt" || fail "the manual page does not mention $word"
done
# The translated pages, each under its language, in its language.
for page in es:DESCRIPCIÓN fr:DESCRIPTION; do
  lang=${page%%:*} heading=${page#*:}
  f=$root/usr/share/man/$lang/man6/whirlyshake.6.gz
  gzip -t "$f" || fail "no $lang manual page"
  MANWIDTH=80 man --warnings -E UTF-8 -l "$f" 2>"$work/man-$lang-warnings.txt" | grep -qF "$heading" ||
    fail "the $lang manual page is not in its language"
  [ ! -s "$work/man-$lang-warnings.txt" ] || { cat "$work/man-$lang-warnings.txt"; fail "the $lang page has warnings"; }
done

step "its executable's command line"
exe=$root/usr/games/whirlyshake
[ "$("$exe" --version)" = "whirlyshake $version" ] || fail "--version says: $("$exe" --version)"
"$exe" --help >"$work/help.txt" || fail "--help ends with $?"
grep -qF -- --fullscreen "$work/help.txt" || fail "--help"
rc=0
"$exe" --loud >"$work/out.txt" 2>"$work/err.txt" || rc=$?
[ "$rc" -eq 2 ] || fail "an unknown option ends with $rc, not 2"
[ ! -s "$work/out.txt" ] || fail "an unknown option prints on standard output"
grep -qF "unknown option: --loud" "$work/err.txt" && grep -qF -- --fullscreen "$work/err.txt" ||
  fail "an unknown option does not print the help"

step "installed into this machine with apt-get"
skip() {
  echo "$*: the package is not installed into this machine"
  [ "${CI:-}" = true ] && fail "on CI it must be"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "not root"
! dpkg-query -W -f='${Status}' whirlyshake 2>/dev/null | grep -q "install ok installed" ||
  skip "whirlyshake is installed already (apt-get remove whirlyshake lets this test run)"
export DEBIAN_FRONTEND=noninteractive
installed=yes
apt-get install -y -q -o DPkg::Lock::Timeout=300 --no-install-recommends "$deb" >"$work/apt.txt" 2>&1 || { cat "$work/apt.txt"; fail "apt-get install"; }
dpkg -L whirlyshake >"$work/files.txt"
for f in /usr/games/whirlyshake /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
  /usr/share/icons/hicolor/512x512/apps/$id.png /usr/share/man/man6/whirlyshake.6.gz \
  /usr/share/whirlyshake/assetData/menu/menu.json /usr/share/doc/whirlyshake/copyright; do
  grep -qxF "$f" "$work/files.txt" || fail "dpkg -L does not list $f"
  [ -e "$f" ] || fail "$f is not there"
done
echo "dpkg -L: $(wc -l <"$work/files.txt") paths"
[ "$(man -w 6 whirlyshake)" = /usr/share/man/man6/whirlyshake.6.gz ] || fail "man 6 whirlyshake finds $(man -w 6 whirlyshake)"
for f in $fonts; do
  cmp -s "/usr/share/whirlyshake/fonts/$f" "$build/resources/fonts/$f" || fail "the installed fonts/$f is not the font"
done

if [ "$window" = yes ]; then
  step "started from its menu entry, on a virtual X display, under a burst of keys"
  # The entry's Exec line, run as a launcher runs it: by the shell, with the
  # PATH of a desktop session (Debian's /etc/profile for a user).
  exec_line=$(sed -n '/^\[Desktop Entry\]/,/^\[/{s/^Exec=//p}' "/usr/share/applications/$id.desktop")
  [ -n "$exec_line" ] || fail "no Exec line"
  cat >"$work/window.sh" <<EOF
set -euo pipefail
PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games SDL_AUDIODRIVER=dummy sh -c "exec $exec_line" >"$work/game.txt" 2>&1 &
pid=\$!
fail() { echo "FAIL: \$*"; echo "--- game"; cat "$work/game.txt"; kill -KILL "\$pid" 2>/dev/null; exit 1; }
win=\$(timeout 20 xdotool search --sync --name '^Whirly Shake\$' | sed -n 1p) || fail "no window"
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
! grep -E 'no resource folder|missing|unreadable|fault' "$work/game.txt" || fail "the installed game lacks resources"
xwd -id "\$win" -silent >"$work/after.xwd"
"$xwd_check" "$work/after.xwd" "$work/after.png" \$menu || fail "the menu is gone"
kill -TERM "\$pid"
rc=0
wait "\$pid" || rc=\$?
[ "\$rc" -eq 143 ] || fail "exit code \$rc after SIGTERM (143 expected)"
EOF
  xvfb-run -a -s "-screen 0 900x1300x24 -nolisten tcp" bash "$work/window.sh" || fail "the window part"
fi

step "apt-get remove takes every file away"
apt-get remove -y -q -o DPkg::Lock::Timeout=300 whirlyshake >"$work/apt.txt" 2>&1 || { cat "$work/apt.txt"; fail "apt-get remove"; }
installed=no
! dpkg-query -W -f='${Status}' whirlyshake 2>/dev/null | grep -q "install ok installed" || fail "still installed"
left=0
while read -r f; do
  [ -e "$f" ] || [ -L "$f" ] || continue
  # A folder stays when another package has it too (/usr/share, ...);
  # the root folder is listed as "/.".
  [ "$f" = /. ] && continue
  [ -d "$f" ] && [ ! -L "$f" ] && dpkg -S "$f" >/dev/null 2>&1 && continue
  echo "left behind: $f"
  left=$((left + 1))
done <"$work/files.txt"
[ "$left" -eq 0 ] || fail "$left paths left behind"
echo "package test passed"
