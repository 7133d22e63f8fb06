// Text files are read whole and decoded once; they are small (a template, a
// list of norms, a one-page report).
#include "documents/TextFile.h"

#include <QDebug>
#include <QFile>

#include "documents/FileLog.h"
#include "documents/Windows1251.h"
#include "logging/Categories.h"

namespace kestrova {
namespace {
constexpr char16_t kCarriageReturn = u'\r';
constexpr char16_t kLineFeed = u'\n';
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

QStringList SplitLines(QStringView text) {
  QStringList lines;
  qsizetype lineStart = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != kCarriageReturn && c != kLineFeed) continue;
    lines.append(text.mid(lineStart, i - lineStart).toString());
    // Skipping the LF of a CR LF pair keeps it from ending a second, empty line: in "a\r\nb" the
    // CR at 1 moves i to 2, and the next line starts at 3.
    if (c == kCarriageReturn && i + 1 < text.size() && text[i + 1] == kLineFeed) ++i;
    lineStart = i + 1;
  }
  // Text that ends with a line end leaves lineStart equal to the size, so no empty line is added;
  // empty text gives an empty list.
  if (lineStart < text.size()) lines.append(text.mid(lineStart).toString());
  return lines;
}

}  // namespace

std::optional<QStringList> ReadTextFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    LogNotOpened(file, "not read");
    return std::nullopt;
  }
  const QByteArray bytes = file.readAll();
  // readAll returns whatever it got before a failure, so only the error state tells a partial read
  // from a whole file.
  if (file.error() != QFileDevice::NoError) {
    qCWarning(lcDocuments).noquote()
        << QStringLiteral("%1 not read: %2").arg(path, file.errorString());
    return std::nullopt;
  }
  return SplitLines(DecodeWindows1251(bytes));
}

WriteOutcome WriteTextFile(const QString& path, const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) {
    bytes.append(EncodeWindows1251(line));
    bytes.append(kLineEnd);
  }
  return WriteFileAside(path, bytes);
}

}  // namespace kestrova
