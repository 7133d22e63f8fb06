// The log lines of the document files: a file that could not be opened, and
// what the program does instead.
#pragma once

#include <QFileDevice>

namespace kestrova {

// A file that does not exist is an ordinary first start and is told as info;
// any other refusal is a warning with the system's reason. consequence says
// what the program does instead ("the defaults are taken").
void LogNotOpened(const QFileDevice& file, const char* consequence);

}  // namespace kestrova
