# Settings of the browser build, taken before any target is made.
#
# The pictures and sounds are made by native tools (artgen, the sound
# synthesizer), so this build takes the finished resource folder of a
# native build (WS_RESOURCES_FROM) and packs it for the page.
if(NOT IS_DIRECTORY "${WS_RESOURCES_FROM}/assetData" OR NOT IS_DIRECTORY "${WS_RESOURCES_FROM}/assets/images")
  message(FATAL_ERROR "WS_RESOURCES_FROM must name the resource folder of a native build "
    "(with assetData and assets/images in it); got '${WS_RESOURCES_FROM}'")
endif()
# Tests, benchmarks, fuzzers and the desktop package belong to the native build.
set(WS_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(WS_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(WS_SANITIZE OFF CACHE BOOL "" FORCE)
# Small code for the page: optimized for size, and linked whole (LTO), so
# that what the game never calls is dropped across its libraries.
set(CMAKE_C_FLAGS_RELEASE "-Oz -flto -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -flto -DNDEBUG" CACHE STRING "" FORCE)
# The game catches the faults of its layout files, thrown by the readers
# and builders of game/ and caught where a record is built
# (factory::createObject): emscripten's exceptions, caught through
# JavaScript, cost code at every call that may unwind, so only the game's
# own code is compiled for them (web/CMakeLists.txt). The engine throws
# and catches nothing and is compiled without them; an exception that
# passes through it (none does) would skip its destructors.
add_link_options(-fexceptions)
# SDL2_image reads PNG with its built-in decoder here, yet its package
# file still asks for libpng: an empty stand-in answers.
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED GLOBAL)
endif()
# SDL2_ttf shapes with HarfBuzz, whose package file (from its CMake
# build) names a thread library and an include folder that the prefix
# lacks: the library is named here as it is, and the package file, which
# leaves a target that exists alone, adds nothing.
find_package(Freetype REQUIRED)
if(NOT TARGET harfbuzz::harfbuzz)
  find_library(WS_HARFBUZZ_LIBRARY harfbuzz REQUIRED)
  add_library(harfbuzz::harfbuzz STATIC IMPORTED GLOBAL)
  set_target_properties(harfbuzz::harfbuzz PROPERTIES IMPORTED_LOCATION ${WS_HARFBUZZ_LIBRARY}
    INTERFACE_LINK_LIBRARIES Freetype::Freetype)
endif()
# The libraries are static; their package files name only the static
# targets, which the engine's backend finds under the usual names.
find_package(SDL2 REQUIRED)
foreach(lib SDL2_image SDL2_mixer SDL2_ttf)
  find_package(${lib} REQUIRED)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()
