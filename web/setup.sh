#!/usr/bin/env bash
# What the web build needs of the machine: Debian's emscripten (with the
# acorn module its JavaScript optimizer loads), chromium and node for the
# browser test, pngquant and fonttools for packing the page's files
# (web/pack.mjs), and the deb-src lines through which `apt-get source` brings
# the libraries' own sources. The deb-src lines name the very archives,
# suites and keys the machine already uses for its binary packages.
set -euo pipefail
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

wanted=(emscripten node-acorn nodejs chromium dpkg-dev cmake make python3 fonts-liberation2 fonts-cherrybomb pngquant fonttools)
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# A deb822 file beside the machine's own: each stanza of type deb, as deb-src.
src_list=/etc/apt/sources.list.d/whirlyshake-web-src.sources
need_update=0
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources && ! grep -qs '^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list; then
  stanzas=$(for f in /etc/apt/sources.list.d/*.sources; do
    [ "$f" = "$src_list" ] && continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         { out = ""; deb = 0
           n = split($0, lines, "\n")
           for (i = 1; i <= n; i++) {
             l = lines[i]
             if (l ~ /^#/) continue
             if (l ~ /^Types:/) { if (l ~ /[ \t]deb([ \t]|$)/) deb = 1; l = "Types: deb-src" }
             out = out l "\n"
           }
           if (deb) printf "%s\n", out }' "$f"
  done)
  if [ -z "$stanzas" ] && [ -f /etc/apt/sources.list ]; then
    # One-line style: the same lines with deb-src.
    stanzas=$(sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list)
    src_list=/etc/apt/sources.list.d/whirlyshake-web-src.list
  fi
  if [ -z "$stanzas" ]; then
    echo "web set-up: no apt sources found to add deb-src lines for" >&2
    exit 1
  fi
  printf '%s\n' "$stanzas" | "${sudo_cmd[@]}" tee "$src_list" >/dev/null
  echo "web set-up: source lines added in $src_list"
  need_update=1
fi

if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  "${sudo_cmd[@]}" apt-get update -q
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "web set-up: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
