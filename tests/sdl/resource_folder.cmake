# Checks that the resource folder DIR holds exactly assetData/, assets/,
# fonts/ and locale/: the build's own files belong elsewhere.
#   cmake -DDIR=<folder> -P resource_folder.cmake
set(expected assetData assets fonts locale)
file(GLOB entries RELATIVE ${DIR} LIST_DIRECTORIES true ${DIR}/* ${DIR}/.*)
list(SORT entries)
set(extra ${entries})
list(REMOVE_ITEM extra ${expected})
set(missing)
foreach(e ${expected})
  if(NOT IS_DIRECTORY ${DIR}/${e})
    list(APPEND missing ${e})
  endif()
endforeach()
if(extra OR missing)
  message(FATAL_ERROR "resource folder ${DIR}: unexpected [${extra}], missing folders [${missing}]")
endif()
message(STATUS "resource folder holds: ${entries}")
