// The running program's own file from the system, and the build folder above it.
#include "support/BuildFolder.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestrova::test {
namespace {

std::filesystem::path RunningProgram() {
#ifdef _WIN32
  wchar_t name[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, name, sizeof name / sizeof name[0]);
  return std::filesystem::path(std::wstring(name, length));
#else
  return std::filesystem::read_symlink("/proc/self/exe");
#endif
}

}  // namespace

std::string InBuildFolder(const std::string& relative) {
  std::error_code error;
  std::filesystem::path folder = RunningProgram().parent_path();
  while (!std::filesystem::exists(folder / "CMakeCache.txt", error) && folder.has_relative_path())
    folder = folder.parent_path();
  return (folder / relative).lexically_normal().string();
}

}  // namespace kestrova::test
