// The record is converted word by word to and from little-endian, so the file
// is the same whatever the byte order of the machine.
#include "documents/SettingsFile.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QtEndian>
#include <array>
#include <cstring>

#include "documents/FileLog.h"
#include "documents/WriteAside.h"
#include "logging/Categories.h"

namespace kestrova {
namespace {

using SettingsWords = std::array<uint32_t, kSettingsWords>;
static_assert(sizeof(SettingsWords) == sizeof(TSettingsRec));

TSettingsRec FromFileBytes(const QByteArray& bytes) {
  SettingsWords words;
  std::memcpy(words.data(), bytes.constData(), sizeof words);
  for (uint32_t& word : words) word = qFromLittleEndian(word);
  TSettingsRec settings;
  std::memcpy(&settings, words.data(), sizeof settings);
  return settings;
}

QByteArray ToFileBytes(const TSettingsRec& settings) {
  SettingsWords words;
  std::memcpy(words.data(), &settings, sizeof words);
  for (uint32_t& word : words) word = qToLittleEndian(word);
  return QByteArray(reinterpret_cast<const char*>(words.data()), sizeof words);
}

}  // namespace

void LoadSettings(TSettingsRec& settings, const QString& path) {
  settings = DefaultSettings;
  QFile file(path);
  // Opened for writing as well: a settings file the program could not write
  // back at exit is not taken as ours, and the defaults are used instead.
  if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
    LogNotOpened(file, "the default settings are taken");
    return;
  }
  const QByteArray bytes = file.read(kSettingsRecSize);
  // A short file is taken as no file: a half-filled record never survives.
  if (bytes.size() != static_cast<qsizetype>(kSettingsRecSize)) {
    qCWarning(lcDocuments).noquote()
        << QStringLiteral("%1 holds %2 of the record's %3 bytes; the default settings are taken")
               .arg(path)
               .arg(bytes.size())
               .arg(kSettingsRecSize);
    return;
  }
  settings = FromFileBytes(bytes);
}

bool SaveSettings(TSettingsRec& settings, const QString& path, const TWindowPlacement& placement,
                  int chartSaveFilter, int chartOpenFilter) {
  if (placement.Maximized) {
    settings.Maximized = 1;
  } else {
    settings.Maximized = 0;
    settings.WindowTop = placement.Top;
    settings.WindowLeft = placement.Left;
    settings.WindowHeight = placement.Height;
    settings.WindowWidth = placement.Width;
  }
  settings.ChartSaveFilter = chartSaveFilter;
  settings.ChartOpenFilter = chartOpenFilter;
  return WriteFileAside(path, ToFileBytes(settings)) != WriteOutcome::NotCreated;
}

}  // namespace kestrova
