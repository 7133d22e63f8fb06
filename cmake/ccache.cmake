# Compiles through ccache when it is installed: a rebuild after switching
# branches, or in a second worktree, takes its objects from the cache. Without
# ccache the compilers are called directly; the build does not need it.
#
# A clone in another folder (the gate's clean clone) hits the cache that the
# work tree filled: ccache rewrites every path under the source root into one
# relative to the compiler's folder before hashing (CCACHE_BASEDIR), and the
# compiler writes no absolute path of the tree into an object or a precompiled
# header (the prefix map in the top CMakeLists.txt), so the cwd ccache hashes
# for debug information is the mapped one. Every preset, the cross builds and
# the clang fuzz build included, configures this file.
#
# ccache caches a file compiled with a precompiled header only when told that
# the header's macros and time stamps do not matter (cmake/PrecompiledHeaders.cmake);
# include_file_mtime and include_file_ctime because the precompiled header is
# written moments before the files that use it are compiled, and ccache would
# otherwise take so young a file for one still being written and not cache.
find_program(KESTROVA_CCACHE ccache)
if(KESTROVA_CCACHE)
  set(launcher ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${KESTROVA_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# Objects, precompiled headers and __FILE__ name the tree's files relative to
# its root ("./src/link/Serial.cpp"), wherever the clone lies: the cache key
# and the programs built are then the same from every folder.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
endif()
