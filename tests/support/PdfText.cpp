// pdftotext run on a file, its output read as UTF-8.
#include "support/PdfText.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace kestrova::test {
namespace {

// A page of tables takes poppler a moment; a hung run fails the test, never
// holds it.
constexpr int kPdfToTextPatienceMs = 60000;

QString PdfToText() { return QStandardPaths::findExecutable(QStringLiteral("pdftotext")); }

}  // namespace

bool HasPdfToText() { return !PdfToText().isEmpty(); }

QString PdfFileText(const QString& path) {
  const QString pdftotext = PdfToText();
  if (pdftotext.isEmpty()) return QString();
  QProcess process;
  process.start(pdftotext,
                {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  if (!process.waitForFinished(kPdfToTextPatienceMs) || process.exitCode() != 0) return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfText(const QByteArray& pdf, const QString& folder) {
  const QString file = folder + QStringLiteral("read-back.pdf");
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size()) return QString();
  out.close();
  return PdfFileText(file);
}

}  // namespace kestrova::test
