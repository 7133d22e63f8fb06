# The same commit builds the same programs and packages, byte for byte, in any
# folder and at any time (cmake/ccache.cmake keeps the tree's path out of the
# objects). What would differ otherwise:
#   - rcc stamps each resource with its file's modification time, which is the
#     time of the checkout;
#   - CPack stamps the members of a .deb with the time it packs them;
#   - the MinGW linker writes the link's time into the executable's header.
# Both tools take SOURCE_DATE_EPOCH instead: the environment's, as a
# distribution's package build sets it, else the time of the commit checked out.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(KESTROVA_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE KESTROVA_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET RESULT_VARIABLE git_status)
    if(NOT git_status EQUAL 0)
      set(KESTROVA_SOURCE_DATE_EPOCH "")
    endif()
  endif()
endif()

if(KESTROVA_SOURCE_DATE_EPOCH)
  # rcc runs as a custom command of the build: every custom command gets it.
  set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
               "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${KESTROVA_SOURCE_DATE_EPOCH}")
endif()

if(MINGW)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
