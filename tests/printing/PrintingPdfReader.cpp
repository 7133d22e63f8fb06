// A small reader of the PDF files Qt's printer writes, independent of the
// printing code: pages, their sizes and where each piece of text starts.
#include "printing/PrintingPdfReader.h"

#include <QRegularExpression>
#include <QString>
#include <QtEndian>

namespace kestrova::printingtest {

namespace {

// qUncompress wants the expected size in front of the zlib stream; too
// small a guess only makes it grow its buffer.
QByteArray Inflate(const QByteArray& deflated) {
  QByteArray framed(4, '\0');
  qToBigEndian<quint32>(static_cast<quint32>(deflated.size()) * 8, framed.data());
  return qUncompress(framed + deflated);
}

std::vector<QByteArray> ContentStreams(const QByteArray& bytes) {
  std::vector<QByteArray> streams;
  const QByteArray start = "stream\n";
  const QByteArray finish = "endstream";
  qsizetype at = 0;
  while ((at = bytes.indexOf(start, at)) >= 0) {
    const qsizetype dictionary = bytes.lastIndexOf("<<", at);
    const qsizetype body = at + start.size();
    const qsizetype end = bytes.indexOf(finish, body);
    if (dictionary < 0 || end < 0) break;
    const QByteArray raw = bytes.mid(body, end - body);
    const bool deflated = bytes.mid(dictionary, at - dictionary).contains("/FlateDecode");
    streams.push_back(deflated ? Inflate(raw) : raw);
    at = end + finish.size();
  }
  return streams;
}

// Qt writes each text item as "BT /Fn size Tf 1 0 0 -1 0 0 Tm", then one
// "dx dy Td" per glyph relative to the one before: the first gives the start,
// with y counted upwards, so the baseline is its negation.
void ReadTexts(const QString& content, std::vector<PdfText>& texts) {
  static const QRegularExpression item(
      QStringLiteral(R"(BT\s+/F\d+\s+([-\d.]+)\s+Tf[^\n]*Tm\s+([-\d.]+)\s+([-\d.]+)\s+Td)"));
  for (auto match = item.globalMatch(content); match.hasNext();) {
    const QRegularExpressionMatch found = match.next();
    texts.push_back({found.captured(2).toDouble(), -found.captured(3).toDouble(),
                     found.captured(1).toDouble()});
  }
}

}  // namespace

PdfDocument ReadPdf(const QByteArray& bytes) {
  PdfDocument document;
  const QString text = QString::fromLatin1(bytes);
  static const QRegularExpression page(
      QStringLiteral(R"(/Type /Page\b(?!s)[^>]*?/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])"),
      QRegularExpression::DotMatchesEverythingOption);
  for (auto match = page.globalMatch(text); match.hasNext();) {
    const QRegularExpressionMatch found = match.next();
    document.pageSizes.emplace_back(found.captured(1).toDouble(), found.captured(2).toDouble());
  }
  for (const QByteArray& stream : ContentStreams(bytes)) {
    ReadTexts(QString::fromLatin1(stream), document.texts);
  }
  return document;
}

}  // namespace kestrova::printingtest
