# GoogleTest for a cross build: Debian's googletest sources compiled with the
# same toolchain; its CMake project names its targets GTest::gtest_main and so on,
# as find_package(GTest) would.
set(KESTROVA_GOOGLETEST_SOURCE /usr/src/googletest
    CACHE PATH "GoogleTest sources to build for the target (Debian package googletest)")
if(NOT EXISTS ${KESTROVA_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${KESTROVA_GOOGLETEST_SOURCE}: "
                      "apt-get install googletest")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${KESTROVA_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest is not what the tests measure: compiled without optimisation and
# debug information it takes a sixth of the time, and the Windows leg builds it
# afresh on every run.
foreach(target gtest gtest_main gmock gmock_main)
  target_compile_options(${target} PRIVATE -O0 -g0)
endforeach()
