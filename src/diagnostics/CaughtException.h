// The line a handler leaves when it catches an exception and goes on, so
// that what it abandoned is known.
#pragma once

#include <string>

#include "diagnostics/Log.h"

namespace kestrova {

// The exception being handled: its what(), or a note that it was of another
// kind. Call it inside a catch block only.
std::string CurrentExceptionText();

// One warning line "<abandoned> abandoned: <what the exception says>". Made
// for catch blocks, noexcept ones included: it never throws, and a line that
// cannot be built is lost.
void LogCaughtException(LogArea area, const char* abandoned) noexcept;

}  // namespace kestrova
