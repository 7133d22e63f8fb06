// The reason a system call or a handler failed, as text for a log line:
// errno and GetLastError with the system's own words, or a caught exception.
#pragma once

#include <string>

namespace kestrova {

// "No such file or directory (errno 2)". Take errno into a variable right after
// the failed call: building the rest of the line may change it.
std::string ErrnoText(int error);

#ifdef _WIN32
// "Access is denied. (GetLastError 5)"; the code alone when the system has no
// text for it.
std::string Win32ErrorText(unsigned long error);
#endif

// The exception being handled: its what(), or a note that it was of another
// kind. Call it inside a catch block only.
std::string CurrentExceptionText();

}  // namespace kestrova
