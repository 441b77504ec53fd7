# The web page: the program as frostblade.js and frostblade.wasm, its data file
# (frostblade.data: the assets and the UI's font files) and the page around them (index.html,
# page.js), all written to build-web/dist/, a folder any static web server can serve as it is.
set(FB_WEB_DIST "${CMAKE_BINARY_DIR}/dist")
set_target_properties(frostblade PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${FB_WEB_DIST}" SUFFIX ".js")

# The UI's fonts, taken from the system's font packages through fontconfig when the page is
# built (a browser has no fontconfig), named "<family> Regular.ttf" and "<family> Bold.ttf" as
# the web FindFontFile looks for them. FB_WEB_FONTS lists the families.
set(FB_WEB_FONTS "DejaVu Sans;League Spartan" CACHE STRING "Font families the web page carries (;-separated)")
set(fonts_dir "${CMAKE_CURRENT_BINARY_DIR}/web_fonts")
file(MAKE_DIRECTORY "${fonts_dir}")
foreach(family ${FB_WEB_FONTS})
  foreach(face Regular Bold)
    string(TOLOWER "${face}" weight)
    execute_process(COMMAND fc-match -f "%{file}\n%{family}" "${family}:${weight}"
                    OUTPUT_VARIABLE found RESULT_VARIABLE rc)
    string(REPLACE "\n" ";" found "${found}")
    list(GET found 0 file)
    list(GET found 1 got)
    if(NOT rc EQUAL 0 OR NOT got MATCHES "(^|,)${family}(,|$)" OR NOT EXISTS "${file}")
      message(FATAL_ERROR "no font file for '${family}' ${face} (fontconfig answered '${got}'); install its Debian package")
    endif()
    configure_file("${file}" "${fonts_dir}/${family} ${face}.ttf" COPYONLY)
  endforeach()
endforeach()

target_link_options(frostblade PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,ccall,HEAPF32
  "SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/web/sdl_helpers.js" -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=fb_sdl_helpers
  -fexceptions
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${fonts_dir}@/fonts")
# The data file is written at link time: a changed level file or font links the program again.
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
file(GLOB font_files "${fonts_dir}/*")
set_property(TARGET frostblade APPEND PROPERTY LINK_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/web/sdl_helpers.js"
             ${asset_files} ${font_files})

# The page itself, copied beside the program whenever it changes.
set(page_files "")
foreach(f index.html page.js)
  add_custom_command(OUTPUT "${FB_WEB_DIST}/${f}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_CURRENT_SOURCE_DIR}/web/${f}" "${FB_WEB_DIST}/${f}"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/web/${f}")
  list(APPEND page_files "${FB_WEB_DIST}/${f}")
endforeach()
add_custom_target(frostblade_page ALL DEPENDS ${page_files})
