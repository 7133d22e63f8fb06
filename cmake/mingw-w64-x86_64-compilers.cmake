# Debian's mingw-w64 compilers for 64-bit Windows (g++-mingw-w64-x86-64), shared
# by the two toolchain files that include this one.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KESTROVA_MINGW_TRIPLET x86_64-w64-mingw32)
# The posix thread model: its libstdc++ has std::thread and std::mutex, which
# the win32 model of GCC 12 lacks.
set(CMAKE_C_COMPILER ${KESTROVA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTROVA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTROVA_MINGW_TRIPLET}-windres)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KESTROVA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test executables are listed when ctest runs them, never at build time: the
# build machine cannot run a Windows program without Wine set up for it.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
