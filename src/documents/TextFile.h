// The one reader and the one writer of the program's text files (report
// template, norms list, reports): Windows-1251 with CR LF line ends.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "documents/WriteAside.h"

namespace kestrova {

// The file's lines. CR LF, a lone CR and a lone LF each end a line; a last line
// without a line end still counts. Nothing when the file cannot be read.
std::optional<QStringList> ReadTextFile(const QString& path);

// Writes every line followed by CR LF, aside and then in place.
WriteOutcome WriteTextFile(const QString& path, const QStringList& lines);

}  // namespace kestrova
