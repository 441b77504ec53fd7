# The web build's libraries: the emscripten builds that scripts/web-deps makes from Debian's
# source packages (FB_WEB_DEPS, its prefix), under the imported-target names the desktop's
# pkg-config and find modules give, so that the module lists stay the same for both targets.
# libepoxy and fontconfig have no place in a browser: empty targets stand in for them.
if(NOT FB_WEB_DEPS)
  execute_process(COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/web-deps" OUTPUT_VARIABLE out
                  RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "scripts/web-deps failed (exit ${rc})")
  endif()
  string(REGEX REPLACE ".*\n" "" out "${out}")
  set(FB_WEB_DEPS "${out}" CACHE PATH "Prefix of the web build's libraries (scripts/web-deps)")
endif()
if(NOT EXISTS "${FB_WEB_DEPS}/.complete")
  message(FATAL_ERROR "FB_WEB_DEPS=${FB_WEB_DEPS} is not a finished scripts/web-deps prefix")
endif()
message(STATUS "web libraries from ${FB_WEB_DEPS}")

function(fb_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(l ${ARG_LIBS})
    list(APPEND libs "${FB_WEB_DEPS}/lib/${l}")
  endforeach()
  set(incs "")
  foreach(i ${ARG_INCLUDES})
    list(APPEND incs "${FB_WEB_DEPS}/include/${i}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                        INTERFACE_INCLUDE_DIRECTORIES "${incs}" INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

set(dir "${FB_WEB_DEPS}/include")
fb_web_library(SDL2::SDL2 LIBS libSDL2.a INCLUDES SDL2)
fb_web_library(SDL2_mixer::SDL2_mixer LIBS libSDL2_mixer.a INCLUDES SDL2)
fb_web_library(PkgConfig::BULLET LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a INCLUDES bullet)
fb_web_library(PkgConfig::IMGUI LIBS libimgui.a INCLUDES imgui)
fb_web_library(PkgConfig::STB INCLUDES stb)
fb_web_library(SQLite::SQLite3 LIBS libsqlite3.a INCLUDES .)
fb_web_library(glm::glm INCLUDES .)
fb_web_library(nlohmann_json::nlohmann_json INCLUDES .)
fb_web_library(PkgConfig::EPOXY)
fb_web_library(PkgConfig::FONTCONFIG)
fb_web_library(Threads::Threads)
# The libc++ of this emscripten lacks <coroutine> and floating-point std::from_chars: the
# headers of platform/web_compat fill them in, for the web build only.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/src/platform/web_compat")
# Its clang reaches the coroutine library through std::experimental and says so at every use.
add_compile_options(-Wno-deprecated-experimental-coroutine)
