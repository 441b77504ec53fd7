# Runs the include check on small made-up trees, each with a graph of two or three libraries
# (and some with a page whose layer table describes them), and compares what it says with what
# it must say.
#
#   cmake -DCHECK=cmake/check_layers.cmake -DWORK_DIR=<scratch dir> -P check_layers_cases.cmake
cmake_minimum_required(VERSION 3.25)
set(failures "")

# case(NAME EXPECT GRAPH FILE CONTENT [FILE CONTENT...]): EXPECT is "pass" or a fragment the
# check's complaint must contain. In file contents, ' stands for a double quote.
# With PAGE set (in the caller's scope), the check also reads it as the architecture page;
# with BREADTH set, it also weighs how many of the libraries below each one it includes.
function(case name expect graph)
  set(dir "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${dir}")
  file(WRITE "${dir}/graph.cmake" "${graph}")
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args path content)
    string(REPLACE "'" "\"" content "${content}")
    file(WRITE "${dir}/src/${path}" "${content}\n")
  endwhile()
  set(doc "")
  if(PAGE)
    file(WRITE "${dir}/page.md" "${PAGE}")
    set(doc "-DDOC=${dir}/page.md")
  endif()
  set(breadth "")
  if(BREADTH)
    set(breadth "-DBREADTH=ON")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -DGRAPH=${dir}/graph.cmake -DSOURCE_DIR=${dir}/src ${doc} ${breadth} -P "${CHECK}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(said "${out}${err}")
  if(expect STREQUAL "pass")
    if(NOT rc EQUAL 0)
      set(failures "${failures}\n${name}: expected to pass, the check said:\n${said}" PARENT_SCOPE)
    endif()
  else()
    string(FIND "${said}" "${expect}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      set(failures "${failures}\n${name}: expected a failure saying '${expect}', got (code ${rc}):\n${said}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

# Two layers: high links low.
set(two_layers "
set(FB_LAYER_LIBS \"low;high\")
set(FB_LAYER_low_DIRS \"low\")
set(FB_LAYER_low_DEPS \"\")
set(FB_LAYER_high_DIRS \"high\")
set(FB_LAYER_high_DEPS \"low\")
")

case(includes_down pass "${two_layers}"
  low/l.h "#pragma once"
  low/l.cpp "#include 'low/l.h'\n#include <vector>\n#include 'glm/glm.hpp'"
  high/h.h "#pragma once\n#include 'low/l.h'"
  high/h.cpp "#include 'high/h.h'")

case(include_up "low/l.cpp (low) includes high/h.h of high" "${two_layers}"
  low/l.h "#pragma once"
  low/l.cpp "#include 'low/l.h'\n  #  include 'high/h.h'"
  high/h.h "#pragma once")

# Reaching a library through another counts; three layers, top links only middle.
case(through_a_layer pass "
set(FB_LAYER_LIBS \"low;mid;top\")
set(FB_LAYER_low_DIRS \"low\")
set(FB_LAYER_mid_DIRS \"mid\")
set(FB_LAYER_mid_DEPS \"low\")
set(FB_LAYER_top_DIRS \"top\")
set(FB_LAYER_top_DEPS \"mid\")
"
  low/l.h "#pragma once"
  mid/m.h "#pragma once"
  top/t.cpp "#include 'mid/m.h'\n#include 'low/l.h'")

case(libraries_in_a_cycle "two libraries depend on each other" "
set(FB_LAYER_LIBS \"low;high\")
set(FB_LAYER_low_DIRS \"low\")
set(FB_LAYER_low_DEPS \"high\")
set(FB_LAYER_high_DIRS \"high\")
set(FB_LAYER_high_DEPS \"low\")
"
  low/l.h "#pragma once"
  high/h.h "#pragma once")

case(source_of_no_library "stray/s.cpp belongs to no library" "${two_layers}"
  low/l.h "#pragma once"
  stray/s.cpp "")

# A library that owns single files in another library's folder: the files win over the folder.
case(file_in_a_shared_folder "core/log.cpp (log) includes core/engine.h of core" "
set(FB_LAYER_LIBS \"log;core\")
set(FB_LAYER_log_FILES \"core/log.h;core/log.cpp\")
set(FB_LAYER_core_DIRS \"core\")
set(FB_LAYER_core_DEPS \"log\")
"
  core/log.h "#pragma once"
  core/log.cpp "#include 'core/log.h'\n#include 'core/engine.h'"
  core/engine.h "#pragma once\n#include 'core/log.h'")

# The page's layer table against the graph: two libraries, one row each.
set(two_sources low/l.h "#pragma once" high/h.h "#pragma once\n#include 'low/l.h'")
set(rule "| library | folders | links |\n|---|---|---|\n")
set(low_row "| `low` | `low/` | – |\n")
set(high_row "| `high` | `high/` | `low` |\n")
set(PAGE "# Layers\n\nSome text; with a semicolon.\n\n${rule}${high_row}${low_row}\nMore text.\n")
case(page_matches pass "${two_layers}" ${two_sources})
set(PAGE "${rule}| `high` | `high/` | – |\n${low_row}")
case(page_link_missing "gives high other links than the build (low)" "${two_layers}" ${two_sources})
set(PAGE "${rule}${high_row}| `low` | `lower/` | – |\n")
case(page_folder_wrong "gives low other folders than the build (low)" "${two_layers}" ${two_sources})
set(PAGE "${rule}${high_row}")
case(page_row_missing "has no row for low" "${two_layers}" ${two_sources})
set(PAGE "${rule}${high_row}${low_row}| `mid` | `mid/` | `low` |\n")
case(page_names_a_stranger "names mid, which is no library of the build" "${two_layers}" ${two_sources})
set(PAGE "Layers without a table.\n")
case(page_without_table "has no row for high" "${two_layers}" ${two_sources})
unset(PAGE)

# Breadth: three leaves under mid, mid under top. Below mid are the three leaves (top reaches
# mid, so it is above); below top are all four. Libraries count, not headers, and half is
# still narrow.
set(BREADTH ON)
set(fan_out "
set(FB_LAYER_LIBS \"low1;low2;low3;mid;top\")
set(FB_LAYER_low1_DIRS \"low1\")
set(FB_LAYER_low2_DIRS \"low2\")
set(FB_LAYER_low3_DIRS \"low3\")
set(FB_LAYER_mid_DIRS \"mid\")
set(FB_LAYER_mid_DEPS \"low1;low2;low3\")
set(FB_LAYER_top_DIRS \"top\")
set(FB_LAYER_top_DEPS \"mid\")
")
set(leaves low1/a.h "#pragma once" low1/b.h "#pragma once" low2/c.h "#pragma once" low3/d.h "#pragma once")
case(narrow_includes pass "${fan_out}" ${leaves}
  mid/m.h "#pragma once\n#include 'low1/a.h'\n#include 'low1/b.h'"
  top/t.cpp "#include 'mid/m.h'\n#include 'low1/a.h'")
case(wide_includes "mid includes 2 of the 3 libraries below it, more than half (low1 low2)" "${fan_out}" ${leaves}
  mid/m.h "#pragma once\n#include 'low1/a.h'"
  mid/m.cpp "#include 'mid/m.h'\n#include 'low2/c.h'")
unset(BREADTH)

if(failures)
  message(FATAL_ERROR "the include check answered wrongly:${failures}")
endif()
message(STATUS "the include check answered every case rightly")
