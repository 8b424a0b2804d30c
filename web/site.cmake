# Lays out the site beside the game's files: the page, the manifest, the
# icons, the headers a host should send, and the service worker with the
# list of every file and a version made of their contents (a new build
# replaces what a device keeps).
#   cmake -DSRC=web -DSITE=BUILD/site -DICONS=RESOURCES/assets/images/icons -P site.cmake

# The page's Content-Security-Policy: its scripts, styles, pictures, data
# and workers only from its own origin, no inline script or style, no
# eval; 'wasm-unsafe-eval' lets WebAssembly.instantiate compile the game
# (emscripten's loader evaluates no JavaScript from strings). The page
# carries it in a <meta>; a host sends it as a header too, with
# frame-ancestors, which a <meta> cannot set.
set(WS_CSP "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self'; \
img-src 'self'; style-src 'self'; manifest-src 'self'; worker-src 'self'; base-uri 'none'; form-action 'none'")
configure_file(${SRC}/index.html ${SITE}/index.html @ONLY)
foreach(f page.js page.css manifest.webmanifest)
  configure_file(${SRC}/${f} ${SITE}/${f} COPYONLY)
endforeach()
# In the form hosts such as Netlify or Cloudflare Pages read from the
# published folder; `scripts/web.sh --serve` and the browser test send the
# same.
file(WRITE ${SITE}/_headers "/*\n"
  "  Content-Security-Policy: ${WS_CSP}; frame-ancestors 'none'\n"
  "  X-Content-Type-Options: nosniff\n")
file(MAKE_DIRECTORY ${SITE}/icons)
foreach(size 128 256 512)
  configure_file(${ICONS}/whirlyshake_${size}.png ${SITE}/icons/whirlyshake_${size}.png COPYONLY)
endforeach()

set(files index.html page.js page.css manifest.webmanifest whirlyshake.js whirlyshake.wasm whirlyshake.data
  icons/whirlyshake_128.png icons/whirlyshake_256.png icons/whirlyshake_512.png)
# The screens' packages (web/pack.mjs), named by their contents.
file(GLOB packages RELATIVE ${SITE} ${SITE}/scene_*.data)
list(SORT packages)
list(APPEND files ${packages})
set(list "")
set(digests "")
foreach(f ${files})
  if(NOT EXISTS ${SITE}/${f})
    message(FATAL_ERROR "site: ${SITE}/${f} is missing")
  endif()
  file(SHA256 ${SITE}/${f} d)
  string(APPEND digests "${d}")
  string(APPEND list "  './${f}',\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 WS_SITE_VERSION)
set(WS_SITE_FILES "${list}")
configure_file(${SRC}/sw.js.in ${SITE}/sw.js @ONLY)
