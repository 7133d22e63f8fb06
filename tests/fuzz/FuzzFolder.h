// The program folder of a fuzz target: made once per process, and each input
// written into it as the file under test.
#pragma once

#include <QByteArray>
#include <QString>

namespace kestrova::fuzzing {

// A folder of this process's own, with its trailing separator, removed at exit.
QString FuzzProgramFolder();

// Replaces the file with exactly these bytes.
void WriteInputFile(const QString& path, const QByteArray& bytes);

}  // namespace kestrova::fuzzing
