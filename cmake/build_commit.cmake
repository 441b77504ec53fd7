# Writes OUT, a header defining FB_BUILD_COMMIT: the commit the sources were built from
# (12 hex digits, "-dirty" when tracked files differ from it), or "unknown" outside a git
# checkout. Run at every build; the header is rewritten only when the commit changes, so
# nothing else recompiles.
execute_process(COMMAND git -C "${SRC}" rev-parse --short=12 HEAD OUTPUT_VARIABLE commit RESULT_VARIABLE failed
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(failed OR commit STREQUAL "")
  set(commit "unknown")
else()
  execute_process(COMMAND git -C "${SRC}" status --porcelain --untracked-files=no OUTPUT_VARIABLE changes
                  ERROR_QUIET)
  if(NOT changes STREQUAL "")
    string(APPEND commit "-dirty")
  endif()
endif()
file(WRITE "${OUT}.new" "#pragma once\n// Written by cmake/build_commit.cmake at build time.\n#define FB_BUILD_COMMIT \"${commit}\"\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
