// Naming the exception in hand: rethrown once inside a try block of our own,
// so that both kinds can be told apart without knowing its type.
#include "diagnostics/CaughtException.h"

#include <exception>

namespace kestrova {

std::string CurrentExceptionText() {
  const std::exception_ptr current = std::current_exception();
  if (!current) return "no exception";
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "an exception not derived from std::exception";
  }
}

void LogCaughtException(LogArea area, const char* abandoned) noexcept {
  try {
    LogWarning(area, std::string(abandoned) + " abandoned: " + CurrentExceptionText());
  } catch (...) {
    // No memory for the line: the handler's own recovery matters more.
  }
}

}  // namespace kestrova
