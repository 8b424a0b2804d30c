# Compiling through ccache when it is installed (Debian's ccache, in
# scripts/packages.txt): a build that compiles what an earlier one did in
# the same folder (after a clean, a switch of branch, a touched header)
# takes the object from the cache. The cache is ccache's own in the user's
# cache folder (~/.cache/ccache), or CCACHE_DIR. It runs in depend mode:
# a miss costs no second preprocessor run, as the compiler's dependency
# file (-MD, which the build asks for anyway) lists what the object read.
# An empty cache only fills. -DWS_CCACHE=OFF compiles directly; a launcher
# given on the command line (CMAKE_CXX_COMPILER_LAUNCHER) is kept.
option(WS_CCACHE "Compile through ccache when it is installed" ON)
if(WS_CCACHE AND NOT EMSCRIPTEN AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(WS_CCACHE_PROGRAM ccache)
  if(WS_CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_DEPEND=true ${WS_CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
  endif()
endif()
