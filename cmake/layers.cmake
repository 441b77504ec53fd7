# Which library owns which source, and what each library links: written at configure time to
# a graph file that cmake/check_layers.cmake reads to reject includes that run up the layers.

# fb_register_library(NAME [DIRS dir...] [FILES file...]): NAME owns every source directly in
# each DIRS folder, and the FILES themselves (absolute paths, or relative to the calling folder;
# a file listed here belongs to NAME even inside another library's folder).
function(fb_register_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;FILES" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY FB_LIBRARIES ${name})
  foreach(d ${ARG_DIRS})
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/src" "${d}")
    set_property(GLOBAL APPEND PROPERTY FB_LIBRARY_DIRS_${name} "${rel}")
  endforeach()
  foreach(f ${ARG_FILES})
    get_filename_component(abs "${f}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/src" "${abs}")
    set_property(GLOBAL APPEND PROPERTY FB_LIBRARY_FILES_${name} "${rel}")
  endforeach()
endfunction()

# Writes, for every registered library, its folders, its own files and the registered
# libraries it links directly.
function(fb_write_layer_graph file)
  get_property(libs GLOBAL PROPERTY FB_LIBRARIES)
  list(REMOVE_DUPLICATES libs)
  set(text "# Written by cmake/layers.cmake at configure time.\nset(FB_LAYER_LIBS \"${libs}\")\n")
  foreach(lib ${libs})
    get_property(dirs GLOBAL PROPERTY FB_LIBRARY_DIRS_${lib})
    get_property(files GLOBAL PROPERTY FB_LIBRARY_FILES_${lib})
    get_target_property(links ${lib} LINK_LIBRARIES)
    set(deps "")
    foreach(l ${links})
      if(l IN_LIST libs)
        list(APPEND deps ${l})
      endif()
    endforeach()
    string(APPEND text "set(FB_LAYER_${lib}_DIRS \"${dirs}\")\n")
    string(APPEND text "set(FB_LAYER_${lib}_FILES \"${files}\")\n")
    string(APPEND text "set(FB_LAYER_${lib}_DEPS \"${deps}\")\n")
  endforeach()
  file(WRITE "${file}" "${text}")
endfunction()
