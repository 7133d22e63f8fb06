# Cross build of the instrument side for 64-bit Windows with Debian's mingw-w64:
#   cmake --preset mingw (or -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64-compilers.cmake)

# Static runtime (libstdc++, libgcc, winpthread): each .exe runs on a bare
# Windows or Wine without DLLs copied beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
