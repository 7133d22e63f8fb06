// Error texts built from the standard library and, on Windows, the system's
// message table.
#include "diagnostics/ErrorText.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestrova {

std::string ErrnoText(int error) {
  // generic_category gives strerror's text without strerror's shared buffer.
  return std::generic_category().message(error) + " (errno " + std::to_string(error) + ")";
}

#ifdef _WIN32
std::string Win32ErrorText(unsigned long error) {
  char text[512];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                error, 0, text, sizeof text, nullptr);
  // The system's texts end in a line break, which would split our line.
  while (length > 0 &&
         (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' ')) {
    --length;
  }
  const std::string code = "(GetLastError " + std::to_string(error) + ")";
  return length == 0 ? code : std::string(text, length) + " " + code;
}
#endif

}  // namespace kestrova
