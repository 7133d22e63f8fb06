// Fuzz target: the Windows-1251 text reader on an arbitrary file. Every byte
// becomes one character and comes back unchanged; only line ends split lines.
#include <QByteArray>
#include <cstdint>

#include "documents/TextFile.h"
#include "documents/Windows1251.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzFolder.h"

using namespace kestrova;

namespace {

// Line ends in the file: CR LF counts once, a lone CR or LF once each.
qsizetype LineEnds(const QByteArray& bytes) {
  qsizetype ends = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && i > 0 && bytes[i - 1] == '\r') continue;
    if (bytes[i] == '\r' || bytes[i] == '\n') ++ends;
  }
  return ends;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString text = DecodeWindows1251(bytes);
  FUZZ_CHECK(text.size() == bytes.size());
  FUZZ_CHECK(EncodeWindows1251(text) == bytes);

  const QString path = fuzzing::FuzzProgramFolder() + QStringLiteral("norma.txt");
  fuzzing::WriteInputFile(path, bytes);
  const std::optional<QStringList> lines = ReadTextFile(path);
  FUZZ_CHECK(lines.has_value());

  qsizetype characters = 0;
  for (const QString& line : *lines) {
    FUZZ_CHECK(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')));
    characters += line.size();
  }
  FUZZ_CHECK(characters == bytes.size() - bytes.count('\r') - bytes.count('\n'));
  const bool endsOpen = !bytes.isEmpty() && !bytes.endsWith('\r') && !bytes.endsWith('\n');
  FUZZ_CHECK(lines->size() == LineEnds(bytes) + (endsOpen ? 1 : 0));
  return 0;
}
