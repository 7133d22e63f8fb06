// The reason a system call failed, as text for a log line: errno and
// GetLastError with the system's own words and their numbers.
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

}  // namespace kestrova
