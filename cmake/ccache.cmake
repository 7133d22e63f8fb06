# Compiles through ccache when it is installed: a rebuild after switching
# branches, or in a second worktree, takes its objects from the cache. Without
# ccache the compilers are called directly; the build does not need it.
# ccache caches a file compiled with a precompiled header only when told that
# the header's macros and time stamps do not matter (cmake/PrecompiledHeaders.cmake).
find_program(KESTROVA_CCACHE ccache)
if(KESTROVA_CCACHE)
  set(launcher ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${KESTROVA_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()
