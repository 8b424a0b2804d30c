# The game as a desktop application: its menu entry, its software-centre
# page (AppStream metainfo) with screenshots, its manual page, and the
# Debian package that CPack makes of the installed tree:
#
#   cmake --install BUILD --prefix DIR     bin/, share/whirlyshake/, ...
#   cpack --config BUILD/CPackConfig.cmake  BUILD/packages/whirlyshake_*.deb
#
# Included by the top-level CMakeLists.txt once the game's targets exist.

set(WS_VERSION 0.1.0)
set(WS_RELEASE_DATE 2026-12-23)
# The application's id names the menu entry, the metainfo and the icon.
# A reverse domain name, as AppStream wants; the .example domain stands in
# until the game has a home of its own.
set(WS_APP_ID "example.whirlyshake.WhirlyShake" CACHE STRING "Desktop application id (reverse domain name)")
set(WS_HOMEPAGE "https://whirlyshake.example/" CACHE STRING "Home page named by the metainfo and the package")
# Where the screenshots the build makes (BUILD/screenshots/) are published.
set(WS_SCREENSHOT_URL "https://whirlyshake.example/screenshots" CACHE STRING "Web folder of the screenshots")

set(WS_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/whirlyshake.desktop.in ${WS_PACKAGING_OUT}/${WS_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/whirlyshake.metainfo.xml.in
  ${WS_PACKAGING_OUT}/${WS_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/whirlyshake.6.in ${WS_PACKAGING_OUT}/whirlyshake.6 @ONLY)

if(TARGET whirlyshake)
  target_compile_definitions(whirlyshake PRIVATE WS_VERSION="${WS_VERSION}")

  # The screenshots the metainfo names: moments of the tour (tools/), drawn
  # by the desktop backend on SDL's offscreen driver.
  set(WS_SCREENSHOTS ${CMAKE_BINARY_DIR}/screenshots/menu.png ${CMAKE_BINARY_DIR}/screenshots/flavors.png
    ${CMAKE_BINARY_DIR}/screenshots/ingredients.png ${CMAKE_BINARY_DIR}/screenshots/decorating.png)
  add_custom_command(OUTPUT ${WS_SCREENSHOTS}
    COMMAND whirlyshake_tour strawberry ${CMAKE_BINARY_DIR}/screenshots --screenshots
    DEPENDS whirlyshake_tour ${CMAKE_BINARY_DIR}/art/art_images.stamp
    COMMENT "Taking the game's screenshots"
    VERBATIM)
  add_custom_target(screenshots ALL DEPENDS ${WS_SCREENSHOTS})
  add_dependencies(screenshots resources)
endif()

install(FILES ${WS_PACKAGING_OUT}/${WS_APP_ID}.desktop DESTINATION share/applications)
# The icon (art/src/families/icons.cpp draws it with the game's pictures)
# goes in the desktop's icon theme under the application's id.
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES ${WS_RESOURCE_DIR}/assets/images/icons/whirlyshake_${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${WS_APP_ID}.png)
endforeach()
install(FILES ${WS_PACKAGING_OUT}/${WS_APP_ID}.metainfo.xml DESTINATION share/metainfo)
# Manual pages go in compressed.
set(WS_MAN_GZ ${WS_PACKAGING_OUT}/whirlyshake.6.gz)
add_custom_command(OUTPUT ${WS_MAN_GZ}
  COMMAND gzip -9 -n -k -f ${WS_PACKAGING_OUT}/whirlyshake.6
  DEPENDS ${WS_PACKAGING_OUT}/whirlyshake.6
  VERBATIM)
add_custom_target(manual ALL DEPENDS ${WS_MAN_GZ})
install(FILES ${WS_MAN_GZ} DESTINATION share/man/man6)

# The Debian package: dependencies from the libraries the executable links
# (dpkg-shlibdeps), debugging symbols stripped.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME whirlyshake)
set(CPACK_PACKAGE_VERSION ${WS_VERSION})
set(CPACK_PACKAGE_VENDOR "Whirly Shake")
set(CPACK_PACKAGE_CONTACT "Whirly Shake makers <hello@whirlyshake.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make a milkshake: a touch game for children of two to six")
set(CPACK_PACKAGE_DESCRIPTION "Whirly Shake is a toy for small children, played with a finger or a mouse.
Pick one of nineteen flavors, fill a cup, blend it, decorate the drink and
drink it down. No score, no timer, no way to fail; no advertising, no
purchases, nothing collected and nothing online. Keys a child presses do
nothing; F11 turns full screen on and off.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${WS_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Packing takes the build as it is (scripts/package.sh builds first): cpack
# run by a test must not rebuild the tree under the other tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
include(CPack)
