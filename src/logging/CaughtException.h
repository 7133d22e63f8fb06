// The line a Qt-side handler leaves when it catches an exception and goes on,
// so that what it abandoned is known.
#pragma once

#include <QLoggingCategory>

namespace kestrova {

// One warning line in category: "<abandoned> abandoned: <what the exception
// says>". Call it inside a catch block; it never throws, so no exception
// leaves a Qt event handler through it.
void LogCaughtException(const QLoggingCategory& category, const char* abandoned) noexcept;

}  // namespace kestrova
