# Takes the pictures and sounds (assets/) of another build's finished
# resource folder into this build's: files that differ are copied, files the
# other folder no longer has are removed, and STAMP is rewritten whenever
# anything changed, so that what is made from the pictures is made again.
#   cmake -DFROM=OTHER/resources -DTO=THIS/resources -DSTAMP=FILE -P import_assets.cmake
foreach(v FROM TO STAMP)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "import_assets.cmake: ${v} is not set")
  endif()
endforeach()
if(NOT IS_DIRECTORY ${FROM}/assets/images OR NOT IS_DIRECTORY ${FROM}/assets/sound)
  message(FATAL_ERROR "${FROM} holds no finished pictures and sounds (assets/images, assets/sound): "
    "build the resources of that build first (bash scripts/resources.sh)")
endif()

file(GLOB_RECURSE wanted RELATIVE ${FROM}/assets ${FROM}/assets/*)
file(GLOB_RECURSE present RELATIVE ${TO}/assets ${TO}/assets/*)
list(SORT wanted)
set(stale ${present})
if(wanted)
  list(REMOVE_ITEM stale ${wanted})
endif()
foreach(f ${stale})
  file(REMOVE ${TO}/assets/${f})
endforeach()

set(digest "")
foreach(f ${wanted})
  get_filename_component(dir ${TO}/assets/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${FROM}/assets/${f} ${TO}/assets/${f} ONLY_IF_DIFFERENT)
  file(MD5 ${TO}/assets/${f} sum)
  string(APPEND digest "${sum} ${f}\n")
endforeach()
set(before "")
if(EXISTS ${STAMP})
  file(READ ${STAMP} before)
endif()
if(NOT before STREQUAL digest)
  file(WRITE ${STAMP} "${digest}")
endif()
