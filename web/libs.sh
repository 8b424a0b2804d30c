#!/usr/bin/env bash
# Builds the libraries of the web build from Debian's source packages into
# a prefix, with emscripten, static and with only what the game uses:
# SDL2 (video, events, audio, timers), SDL2_image reading PNG with its
# built-in decoder, SDL2_mixer playing WAV, MP3 and Ogg Vorbis with its
# built-in decoders (dr_mp3, stb_vorbis), SDL2_ttf on FreeType with
# HarfBuzz shaping (Arabic is joined and laid right to left, Devanagari's
# vowel signs placed, as on the desktop), Box2D and nlohmann's JSON headers.
#   libs.sh PREFIX WORKDIR JOBS   (the packages' versions: see versions())
# Prints the versions with "versions" as the only argument.
set -euo pipefail

packages=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype harfbuzz box2d nlohmann-json3)

# The newest source version the machine's deb-src lines offer.
version_of() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' |
    sort -V | tail -n 1
}

if [ "${1:-}" = "versions" ]; then
  for p in "${packages[@]}"; do
    v=$(version_of "$p")
    if [ -z "$v" ]; then
      echo "web libraries: no source package $p (are the deb-src lines there, and apt-get update run?)" >&2
      exit 1
    fi
    echo "$p $v"
  done
  exit 0
fi

# Emscripten's JavaScript optimizer loads Debian's acorn module, which a
# node of another origin finds only through NODE_PATH.
acorn_dir=$(dpkg -L node-acorn 2>/dev/null | awk '/\/acorn$/ && !found { print; found = 1 }')
if [ -n "$acorn_dir" ]; then export NODE_PATH="$(dirname "$acorn_dir")${NODE_PATH:+:$NODE_PATH}"; fi
# Debian's emscripten runs on Debian's Python, not on one earlier on the PATH.
export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"

# The stand-ins for em-config, emcc and em++ in a folder (its body is not
# indented, for its here-documents).
stand_ins() {
local bin=$1
# A configure check (SDL2 makes some three hundred) is a small project of
# its own, on which Emscripten's CMake toolchain asks em-config for its
# cache folder three times and emcc for its version twice, each a Python
# start. The answers do not change during the build: em-config's is given
# by a stand-in ahead on the PATH, the versions are handed down to the
# checks, and the archiver is emar's own llvm-ar without the Python around it.
# The real tools, from the PATH without the stand-ins' folder.
local path
path=$(printf '%s' "$PATH" | tr ':' '\n' | grep -vxF "$bin" | paste -sd:)
em_cache=$(PATH=$path em-config CACHE)
llvm_root=$(PATH=$path em-config LLVM_ROOT)
mkdir -p "$bin"
cat >"$bin/em-config" <<EOF
#!/bin/sh
if [ "\$#" -eq 1 ] && [ "\$1" = CACHE ]; then echo '$em_cache'; exit 0; fi
exec '$(PATH=$path command -v em-config)' "\$@"
EOF
chmod +x "$bin/em-config"
# Each compile is a Python start of emcc's too, three times the work of
# compiling a configure check: a plain compile (-c, no setting of emcc's
# own) runs emscripten's clang with the flags emcc would give it, which
# `emcc --cflags` prints; they depend only on whether the code is
# optimized for size (-Os, -Oz) and kept for LTO (-flto). Anything else
# goes to emcc. The toolchain finds emcc and em++ on the PATH.
local real emcc flags_plain flags_lto flags_small flags_small_lto cc clang
emcc=$(PATH=$path command -v emcc)
flags_plain=$("$emcc" --cflags)
flags_lto=$("$emcc" -flto --cflags | sed 's/ -flto$//')
flags_small=$("$emcc" -Oz --cflags | sed 's/ -Oz$//')
flags_small_lto=$("$emcc" -Oz -flto --cflags | sed 's/ -Oz -flto$//')
for cc in emcc em++; do
  real=$(PATH=$path command -v "$cc")
  clang="$llvm_root/clang"
  [ "$cc" = em++ ] && clang="$llvm_root/clang++"
  cat >"$bin/$cc" <<EOF
#!/bin/sh
compile=0 small=0 lto=0
for a in "\$@"; do
  case "\$a" in
    -c) compile=1 ;;
    -Os | -Oz) small=1 ;;
    -O*) small=0 ;;
    -flto) lto=1 ;;
    -s | -s[A-Z]* | -shared | -static | --* | -E | -M | -MM | -pthread | -fexceptions | -fwasm-exceptions | -flto=* | -emit-llvm | -v | -g*) exec '$real' "\$@" ;;
  esac
done
[ "\$compile" = 1 ] || exec '$real' "\$@"
case "\$small\$lto" in
  00) exec '$clang' $flags_plain "\$@" ;;
  01) exec '$clang' $flags_lto "\$@" ;;
  10) exec '$clang' $flags_small "\$@" ;;
  *) exec '$clang' $flags_small_lto "\$@" ;;
esac
EOF
  chmod +x "$bin/$cc"
done
}

# "compilers FOLDER" puts the stand-ins into FOLDER (the page's own build
# compiles through them too).
if [ "${1:-}" = "compilers" ]; then
  stand_ins "$2"
  exit 0
fi

prefix=$1 work=$2 jobs=$3
mkdir -p "$prefix" "$work"
cd "$work"
stand_ins "$work/bin"
export PATH="$work/bin:$PATH"

fetch() {  # package -> prints the unpacked folder
  local p=$1 v
  v=$(version_of "$p")
  local d="$work/src-$p"
  if [ ! -f "$d/.unpacked" ]; then
    rm -rf "$d" && mkdir -p "$d"
    (cd "$d" && apt-get source -qq --download-only "$p=$v" >/dev/null 2>"$work/$p.fetch.log" &&
      dpkg-source -x ./*.dsc unpacked >>"$work/$p.fetch.log" 2>&1 && touch .unpacked) || {
      cat "$work/$p.fetch.log" >&2
      echo "web libraries: cannot fetch the source of $p $v" >&2
      exit 1
    }
  fi
  echo "$d/unpacked"
}

# Static libraries only, so the configure checks compile without linking
# (a link runs emscripten's JavaScript compiler, a second or more each).
common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
  -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY
  "-DCMAKE_TRY_COMPILE_PLATFORM_VARIABLES=CMAKE_C_COMPILER_VERSION;CMAKE_CXX_COMPILER_VERSION;EMSCRIPTEN_VERSION"
  -DCMAKE_AR="$llvm_root/llvm-ar" -DCMAKE_RANLIB="$llvm_root/llvm-ranlib"
  -DCMAKE_C_FLAGS_RELEASE="-Oz -flto -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-Oz -flto -DNDEBUG")

build() {  # name source-folder cmake-options...
  local name=$1 src=$2
  shift 2
  echo "web libraries: building $name" >&2
  emcmake cmake -S "$src" -B "$work/build-$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 &&
    cmake --build "$work/build-$name" -j"$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 || {
    echo "web libraries: $name failed; the end of $work/$name.log:" >&2
    tail -n 30 "$work/$name.log" >&2
    exit 1
  }
}

# The sources first, one at a time, then the builds in two waves side by
# side (a configure runs on one core): what needs nothing of the others,
# then what needs SDL2 and FreeType, then SDL2_ttf, which needs HarfBuzz.
src_sdl2=$(fetch libsdl2)
src_freetype=$(fetch freetype)
src_box2d=$(fetch box2d)
src_json=$(fetch nlohmann-json3)
src_image=$(fetch libsdl2-image)
src_mixer=$(fetch libsdl2-mixer)
src_ttf=$(fetch libsdl2-ttf)
src_harfbuzz=$(fetch harfbuzz)

# FreeType reads the game's TrueType and OpenType fonts only: the drivers
# of the other formats (Type 1, CID, PFR, Type 42, Windows, PCF and BDF
# bitmap fonts) and the SDF and SVG renderers are left out of its list of
# modules, so that their code is not linked.
sed -i -E '/\b(t1|t1cid|pfr|t42|winfnt|pcf|bdf)_driver_class\b/d; /\bft_(sdf|bitmap_sdf|svg)_renderer_class\b/d' \
  "$src_freetype/include/freetype/config/ftmodule.h"
# Nor does it read what the game's fonts do not hold: compressed (gzip,
# LZW) and WOFF files, Mac resource forks, variable, colour and bitmap
# fonts, SVG glyphs, BDF properties, incremental loading, and the cmap
# formats besides 4, 6, 12 and 14. Each of the game's fonts has a Unicode
# cmap, so that none needs the Adobe Glyph List (55 KB) to have one made
# from its glyph names.
sed -i -E 's@^#define (FT_CONFIG_OPTION_(USE_LZW|USE_ZLIB|ADOBE_GLYPH_LIST|MAC_FONTS|GUESSING_EMBEDDED_RFORK|INCREMENTAL|SVG)|TT_CONFIG_OPTION_(EMBEDDED_BITMAPS|COLOR_LAYERS|GX_VAR_SUPPORT|BDF)|TT_CONFIG_CMAP_FORMAT_(0|2|8|10|13))\b.*@/* #undef \1 */@' \
  "$src_freetype/include/freetype/config/ftoption.h"
# SDL2_image's built-in decoder reads PNG only (it also reads JPEG unless told).
sed -i '/^#define STBI_ONLY_JPEG$/d' "$src_image/IMG_stb.c"
# HarfBuzz shapes through FreeType (SDL_ttf's hb_ft font): what it has
# beside shaping is left out (Apple's tables, the deprecated calls, colour
# and bitmap glyphs, drawing, the MATH, META, name and STAT tables, its
# own CFF and variable-font readers, debugging output), and so are the
# stand-in shapings of scripts the game does not write (Hebrew and Thai
# in fonts without their tables, Zawgyi Burmese).
hb_lean="-DHB_MINI -DHB_NO_BUFFER_SERIALIZE -DHB_NO_BUFFER_VERIFY -DHB_NO_BUFFER_MESSAGE -DHB_NO_BITMAP -DHB_NO_COLOR \
 -DHB_NO_DRAW -DHB_NO_PAINT -DHB_NO_MATH -DHB_NO_META -DHB_NO_NAME -DHB_NO_STYLE -DHB_NO_MMAP -DHB_NO_OPEN \
 -DHB_NO_SETLOCALE -DHB_NO_GETENV -DHB_NO_ATEXIT -DHB_NO_ERRNO -DHB_NO_OT_FONT_GLYPH_NAMES \
 -DHB_NO_FACE_COLLECT_UNICODES -DHB_NO_CFF \
 -DHB_NO_OT_SHAPER_HEBREW_FALLBACK -DHB_NO_OT_SHAPER_THAI_FALLBACK -DHB_NO_OT_SHAPER_MYANMAR_ZAWGYI"

pids=()
wait_all() {  # fails when any build started since the last wave failed
  local failed=0 p
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
  pids=()
  [ "$failed" -eq 0 ] || exit 1
}

# SDL2: the page draws through WebGL (it does not start without it), so
# SDL's software renderer, its YUV textures and run-length encoded
# surfaces are left out. Its surfaces are only converted from one format
# to another (the pictures as decoded, the texts, the textures' formats),
# never blended, stretched through a blit or coloured: the blits that
# blend and the generated blits that stretch and colour are left out, as
# are those from pictures of fewer than 8 bits a pixel. So are the video
# and audio drivers only asked for by name (dummy, offscreen, disk) and the
# C library's iconv (SDL's own converts between the Unicode forms, which
# is all it is asked for).
# Nor are they colour-keyed: the converting blits' colour-key cases are
# cut out too (such a blit, were one asked for, would go to SDL's slow
# blit, which does every kind).
sed -i '/^    case SDL_COPY_COLORKEY:$/,/^    }$/{/^    }$/!d}' "$src_sdl2/src/video/SDL_blit_N.c"
sdl_lean="-DSDL_VIDEO_RENDER_SW=0 -DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_A=0 -DSDL_HAVE_BLIT_AUTO=0"
build sdl2 "$src_sdl2" -DCMAKE_C_FLAGS="$sdl_lean" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
  -DSDL_LOCALE=OFF -DSDL_THREADS=OFF -DSDL_ATOMIC=ON -DSDL_CPUINFO=ON \
  -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DISKAUDIO=OFF -DSDL_SYSTEM_ICONV=OFF \
  `# checks that compile without linking would find a libiconv: the C library has iconv` \
  -DHAVE_LIBICONV=OFF &
pids+=($!)
build freetype "$src_freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON &
pids+=($!)
build box2d "$src_box2d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF &
pids+=($!)
build nlohmann_json "$src_json" -DJSON_BuildTests=OFF -DJSON_Install=ON &
pids+=($!)
wait_all

build sdl2_image "$src_image" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF &
pids+=($!)
build sdl2_mixer "$src_mixer" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MP3=ON \
  -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON &
pids+=($!)
# HarfBuzz's own CMake build (it prefers Meson, which the web build does not
# use), with FreeType and nothing else.
build harfbuzz "$src_harfbuzz" -DCMAKE_CXX_FLAGS="$hb_lean" -DCMAKE_C_FLAGS="$hb_lean" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
  -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_INTROSPECTION=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF &
pids+=($!)
wait_all

build sdl2_ttf "$src_ttf" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON &
pids+=($!)
wait_all
