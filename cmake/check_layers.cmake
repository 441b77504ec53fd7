# The include check: every #include "..." of a source under SOURCE_DIR must name a header of
# the source's own library or of a library it links, directly or through others; no library
# may reach itself through its links (two libraries that depend on each other); and every
# source must belong to a library. Prints every fault found and fails if there is one.
#
#   cmake -DGRAPH=<build>/layer_graph.cmake -DSOURCE_DIR=<src> -P cmake/check_layers.cmake
#
# The graph is written at configure time by cmake/layers.cmake.
cmake_minimum_required(VERSION 3.25)
if(NOT GRAPH OR NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DGRAPH=<graph file> -DSOURCE_DIR=<source root> -P check_layers.cmake")
endif()
include("${GRAPH}")

set(faults "")

# What each library reaches through its links.
foreach(lib ${FB_LAYER_LIBS})
  set(reach "")
  set(todo ${FB_LAYER_${lib}_DEPS})
  while(todo)
    list(POP_FRONT todo dep)
    if(NOT dep IN_LIST reach)
      list(APPEND reach ${dep})
      list(APPEND todo ${FB_LAYER_${dep}_DEPS})
    endif()
  endwhile()
  set(REACH_${lib} ${reach})
  if(lib IN_LIST reach)
    string(REPLACE ";" " " direct "${FB_LAYER_${lib}_DEPS}")
    list(APPEND faults "${lib} reaches itself through its links (${direct}): two libraries depend on each other")
  endif()
endforeach()

# The owner of a source (relative to SOURCE_DIR), in `out`; empty if none.
function(owner_of rel out)
  foreach(lib ${FB_LAYER_LIBS})
    if(rel IN_LIST FB_LAYER_${lib}_FILES)
      set(${out} ${lib} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  get_filename_component(dir "${rel}" DIRECTORY)
  foreach(lib ${FB_LAYER_LIBS})
    if(dir IN_LIST FB_LAYER_${lib}_DIRS)
      set(${out} ${lib} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT sources)
foreach(rel ${sources})
  owner_of("${rel}" lib)
  if(NOT lib)
    list(APPEND faults "${rel} belongs to no library (its folder needs a CMakeLists.txt with fb_module)")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${rel}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    if(NOT EXISTS "${SOURCE_DIR}/${header}")
      continue()  # not one of ours
    endif()
    owner_of("${header}" other)
    if(other AND NOT other STREQUAL lib AND NOT other IN_LIST REACH_${lib})
      list(APPEND faults "${rel} (${lib}) includes ${header} of ${other}, which ${lib} does not link")
    endif()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults n)
  string(REPLACE ";" "\n  " text "${faults}")
  message(FATAL_ERROR "${n} include-layer faults:\n  ${text}")
endif()
list(LENGTH FB_LAYER_LIBS nlibs)
list(LENGTH sources nsources)
message(STATUS "includes run down the layers: ${nsources} sources in ${nlibs} libraries")
