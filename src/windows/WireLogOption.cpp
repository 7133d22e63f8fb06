// The command line is parsed for this one option only: the program takes no
// other, and anything else given (Qt's own options included) stays harmless.
#include "windows/WireLogOption.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace kestrova {

QString WireLogPath(const QStringList& arguments, const QString& environmentValue) {
  QCommandLineParser parser;
  const QCommandLineOption wireLog(
      QStringLiteral("wire-log"),
      QStringLiteral("Writes every frame sent to and received from the instrument into <file>."),
      QStringLiteral("file"));
  parser.addOption(wireLog);
  // Unknown options make parse() report an error, but the known ones are
  // still taken; the error is of no interest here.
  parser.parse(arguments);
  const QString given = parser.value(wireLog);
  return given.isEmpty() ? environmentValue : given;
}

std::unique_ptr<WireLog> OpenRequestedWireLog(const QStringList& arguments,
                                              const QString& environmentValue) {
  const QString path = WireLogPath(arguments, environmentValue);
  if (path.isEmpty()) return nullptr;
  return WireLog::AppendToFile(path.toStdString());
}

}  // namespace kestrova
