# Lays out the site beside the game's files: the page, the manifest, the
# icons, and the service worker with the list of every file and a version
# made of their contents (a new build replaces what a device keeps).
#   cmake -DSRC=web -DSITE=BUILD/site -DICONS=RESOURCES/assets/images/icons -P site.cmake
foreach(f index.html page.js manifest.webmanifest)
  configure_file(${SRC}/${f} ${SITE}/${f} COPYONLY)
endforeach()
file(MAKE_DIRECTORY ${SITE}/icons)
foreach(size 128 256 512)
  configure_file(${ICONS}/whirlyshake_${size}.png ${SITE}/icons/whirlyshake_${size}.png COPYONLY)
endforeach()

set(files index.html page.js manifest.webmanifest whirlyshake.js whirlyshake.wasm whirlyshake.data
  icons/whirlyshake_128.png icons/whirlyshake_256.png icons/whirlyshake_512.png)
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
