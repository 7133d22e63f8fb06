# Cross build for 64-bit Windows against the Qt, libjpeg-turbo and SQLite that
# scripts/windows/third-party.sh cross-built into KESTROVA_WINDOWS_PREFIX: used
# to build that Qt itself and then the whole program (preset windows).
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64-compilers.cmake)

# The runtime stays in DLLs (libstdc++-6, libgcc_s_seh-1, libwinpthread-1): Qt's
# DLLs link it so, and one process must hold one copy of it, or an exception or
# a standard container crossing a DLL boundary meets a different runtime.

# try_compile projects read this file again: they need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KESTROVA_WINDOWS_PREFIX)
if(NOT KESTROVA_WINDOWS_PREFIX)
  message(FATAL_ERROR "KESTROVA_WINDOWS_PREFIX names the folder of the cross-built Qt "
                      "(make windows prints it; scripts/windows/third-party.sh fills it)")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH ${KESTROVA_WINDOWS_PREFIX})
list(PREPEND CMAKE_PREFIX_PATH ${KESTROVA_WINDOWS_PREFIX})
