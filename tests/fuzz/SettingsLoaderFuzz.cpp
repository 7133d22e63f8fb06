// Fuzz target: loading Kestrova.dat from an arbitrary file. A whole record is
// taken word for word, anything shorter gives the complete defaults.
#include <QByteArray>
#include <QtEndian>
#include <cstdint>
#include <cstring>

#include "documents/SettingsFile.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzFolder.h"

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzzing::FuzzProgramFolder() + kSettingsFileName;
  const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  fuzzing::WriteInputFile(path, file);

  TSettingsRec settings{};
  settings.LineWidth = 77;  // something the loader must not leave behind
  LoadSettings(settings, path);

  int32_t words[kSettingsWords];
  std::memcpy(words, &settings, sizeof words);
  for (size_t i = 0; i < kSettingsWords; ++i) {
    int32_t expected = 0;
    if (size >= kSettingsRecSize) {
      expected = qFromLittleEndian<int32_t>(data + i * sizeof(int32_t));
    } else {
      std::memcpy(&expected, reinterpret_cast<const char*>(&DefaultSettings) + i * sizeof(int32_t),
                  sizeof expected);
    }
    FUZZ_CHECK(words[i] == expected);
  }
  return 0;
}
