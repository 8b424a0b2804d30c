# The game as a desktop application: its menu entry, its software-centre
# page (AppStream metainfo) with screenshots, its manual page, installed by
#
#   cmake --install BUILD --prefix DIR     bin/, share/whirlyshake/, ...
#
# The Debian package is made from debian/ by dpkg-buildpackage
# (scripts/package.sh). Included by the top-level CMakeLists.txt once the
# game's targets exist.

# The version and the release date are those of the newest entry of
# debian/changelog, the one place they are written:
#   whirlyshake (VERSION) unstable; urgency=medium
#    -- NAME <MAIL>  Wed, 23 Dec 2026 12:00:00 +0000
set(WS_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${WS_CHANGELOG})
file(STRINGS ${WS_CHANGELOG} ws_changelog_head LIMIT_COUNT 1)
file(STRINGS ${WS_CHANGELOG} ws_changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT ws_changelog_head MATCHES "^whirlyshake \\(([0-9][0-9.]*)\\) ")
  message(FATAL_ERROR "debian/changelog: no version in its first line: ${ws_changelog_head}")
endif()
set(WS_VERSION ${CMAKE_MATCH_1})
if(NOT ws_changelog_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog: no date in its first entry's last line: ${ws_changelog_trailer}")
endif()
set(ws_day ${CMAKE_MATCH_1})
set(ws_year ${CMAKE_MATCH_3})
set(ws_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND ws_months ${CMAKE_MATCH_2} ws_month)
if(ws_month LESS 0)
  message(FATAL_ERROR "debian/changelog: no month ${CMAKE_MATCH_2}")
endif()
math(EXPR ws_month "${ws_month} + 1")
if(ws_month LESS 10)
  set(ws_month 0${ws_month})
endif()
string(LENGTH "${ws_day}" ws_day_digits)
if(ws_day_digits EQUAL 1)
  set(ws_day 0${ws_day})
endif()
set(WS_RELEASE_DATE ${ws_year}-${ws_month}-${ws_day})

# The application's id names the menu entry, the metainfo and the icon.
# A reverse domain name, as AppStream wants; the .example domain stands in
# until the game has a home of its own.
set(WS_APP_ID "example.whirlyshake.WhirlyShake" CACHE STRING "Desktop application id (reverse domain name)")
set(WS_HOMEPAGE "https://whirlyshake.example/" CACHE STRING "Home page named by the metainfo and the package")
# Where the screenshots the build makes (BUILD/screenshots/) are published.
set(WS_SCREENSHOT_URL "https://whirlyshake.example/screenshots" CACHE STRING "Web folder of the screenshots")

set(WS_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
# The menu entry and the metainfo in English, then with the translations of
# the game's catalogues (po/) merged in by msgfmt, as the desktop expects.
set(WS_UNTRANSLATED ${WS_PACKAGING_OUT}/untranslated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/whirlyshake.desktop.in ${WS_UNTRANSLATED}/${WS_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/whirlyshake.metainfo.xml.in
  ${WS_UNTRANSLATED}/${WS_APP_ID}.metainfo.xml @ONLY)
set(WS_PO_FILES)
foreach(lang ${WS_LINGUAS})
  list(APPEND WS_PO_FILES ${WhirlyShake_SOURCE_DIR}/po/${lang}.po)
endforeach()
add_custom_command(OUTPUT ${WS_PACKAGING_OUT}/${WS_APP_ID}.desktop
  COMMAND ${WS_MSGFMT} --desktop --template=${WS_UNTRANSLATED}/${WS_APP_ID}.desktop -d ${WhirlyShake_SOURCE_DIR}/po
    -o ${WS_PACKAGING_OUT}/${WS_APP_ID}.desktop
  DEPENDS ${WS_UNTRANSLATED}/${WS_APP_ID}.desktop ${WS_PO_FILES} ${WhirlyShake_SOURCE_DIR}/po/LINGUAS VERBATIM)
add_custom_command(OUTPUT ${WS_PACKAGING_OUT}/${WS_APP_ID}.metainfo.xml
  COMMAND ${WS_MSGFMT} --xml --template=${WS_UNTRANSLATED}/${WS_APP_ID}.metainfo.xml -d ${WhirlyShake_SOURCE_DIR}/po
    -o ${WS_PACKAGING_OUT}/${WS_APP_ID}.metainfo.xml
  DEPENDS ${WS_UNTRANSLATED}/${WS_APP_ID}.metainfo.xml ${WS_PO_FILES} ${WhirlyShake_SOURCE_DIR}/po/LINGUAS VERBATIM)
add_custom_target(desktop_files ALL
  DEPENDS ${WS_PACKAGING_OUT}/${WS_APP_ID}.desktop ${WS_PACKAGING_OUT}/${WS_APP_ID}.metainfo.xml)
configure_file(${CMAKE_CURRENT_LIST_DIR}/whirlyshake.6.in ${WS_PACKAGING_OUT}/whirlyshake.6 @ONLY)
# The manual page's translations (man/<lang>.po, made with po4a), written
# out when the build is configured and filled in like the English page. A
# translation that has fallen far behind the English page is left out.
find_program(WS_PO4A_TRANSLATE po4a-translate REQUIRED)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/man/LINGUAS man_lines)
set(WS_MAN_LINGUAS)
foreach(line ${man_lines})
  string(STRIP "${line}" line)
  if(line AND NOT line MATCHES "^#")
    list(APPEND WS_MAN_LINGUAS ${line})
  endif()
endforeach()
foreach(lang ${WS_MAN_LINGUAS})
  set(page ${WS_PACKAGING_OUT}/man/${lang}/whirlyshake.6)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/man/${lang}.po)
  execute_process(
    COMMAND ${WS_PO4A_TRANSLATE} -f man -M UTF-8 -L UTF-8 -k 80 -m ${CMAKE_CURRENT_LIST_DIR}/whirlyshake.6.in
      -p ${CMAKE_CURRENT_LIST_DIR}/man/${lang}.po -l ${page}.in
    RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${page}.in)
    message(FATAL_ERROR "The ${lang} manual page could not be made from packaging/man/${lang}.po")
  endif()
  configure_file(${page}.in ${page} @ONLY)
endforeach()

if(TARGET whirlyshake)
  target_compile_definitions(whirlyshake PRIVATE WS_VERSION="${WS_VERSION}")
endif()
# The sanitizer build leaves the package's tests, which look at these, to
# the plain build.
if(TARGET whirlyshake_tour AND NOT WS_SANITIZE)
  # The screenshots the metainfo names: moments of the tour (tools/), drawn
  # by the desktop backend on SDL's offscreen driver.
  set(WS_SCREENSHOTS ${CMAKE_BINARY_DIR}/screenshots/menu.png ${CMAKE_BINARY_DIR}/screenshots/flavors.png
    ${CMAKE_BINARY_DIR}/screenshots/ingredients.png ${CMAKE_BINARY_DIR}/screenshots/decorating.png)
  add_custom_command(OUTPUT ${WS_SCREENSHOTS}
    COMMAND whirlyshake_tour strawberry ${CMAKE_BINARY_DIR}/screenshots --screenshots
    DEPENDS whirlyshake_tour ${WS_PICTURES_STAMP}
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
set(WS_MAN_PAGES ${WS_MAN_GZ})
install(FILES ${WS_MAN_GZ} DESTINATION share/man/man6)
foreach(lang ${WS_MAN_LINGUAS})
  set(page ${WS_PACKAGING_OUT}/man/${lang}/whirlyshake.6)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND gzip -9 -n -k -f ${page}
    DEPENDS ${page}
    VERBATIM)
  list(APPEND WS_MAN_PAGES ${page}.gz)
  install(FILES ${page}.gz DESTINATION share/man/${lang}/man6)
endforeach()
add_custom_target(manual ALL DEPENDS ${WS_MAN_PAGES})
