// A document file the program cannot use leaves one line in kestrova.documents
// saying which file, why, and what was done instead; a missing file at the
// first start is only told, not warned of.
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <functional>

#include "documents/HeaderLinesFile.h"
#include "documents/ReportHeader.h"
#include "documents/Settings.h"
#include "documents/SettingsFile.h"
#include "documents/TextFile.h"
#include "documents/WriteAside.h"
#include "support/CapturedQtMessages.h"
#include "support/TempFolder.h"

namespace kestrova::test {
namespace {

struct FileLogCase {
  const char* name;
  // Prepares the folder and does what fails; returns the path concerned.
  std::function<QString(const TempFolder&)> act;
  // The line's start: "<type>: <path>" and what follows, up to where the
  // system's own wording would begin.
  const char* expectedAfterPath;
};

QString LoadSettingsFrom(const QString& path) {
  TSettingsRec settings{};
  LoadSettings(settings, path);
  return path;
}

QString LoadHeaderLinesFrom(const QString& path) {
  TReportHeader header;
  LoadHeaderLines(header, path);
  return path;
}

const FileLogCase kCases[] = {
    {"settings missing",
     [](const TempFolder& folder) { return LoadSettingsFrom(folder.File(kSettingsFileName)); },
     "info: %1 does not exist; the default settings are taken"},
    {"settings short",
     [](const TempFolder& folder) {
       WriteBytes(folder.File(kSettingsFileName), QByteArray(10, '\1'));
       return LoadSettingsFrom(folder.File(kSettingsFileName));
     },
     "warning: %1 holds 10 of the record's 320 bytes; the default settings are taken"},
    {"settings a folder",
     [](const TempFolder& folder) {
       QDir(folder.Path()).mkdir(kSettingsFileName);
       return LoadSettingsFrom(folder.File(kSettingsFileName));
     },
     "warning: %1 not opened: "},
    {"header lines short",
     [](const TempFolder& folder) {
       WriteBytes(folder.File(kHeaderLinesFileName), QByteArray(70, 'A'));
       return LoadHeaderLinesFrom(folder.File(kHeaderLinesFileName));
     },
     "warning: %1 holds 5 of the second line's 65 bytes; its default is taken"},
    {"text file a folder",
     [](const TempFolder& folder) {
       QDir(folder.Path()).mkdir(QStringLiteral("norma.txt"));
       ReadTextFile(folder.File(QStringLiteral("norma.txt")));
       return folder.File(QStringLiteral("norma.txt"));
     },
     "warning: %1 not opened: "},
    {"written into a missing folder",
     [](const TempFolder& folder) {
       const QString path = folder.File(QStringLiteral("Text/no-such/report.txt"));
       WriteFileAside(path, QByteArrayLiteral("report"));
       return path;
     },
     "warning: %1 not created: "},
};

class FileLogTest : public ::testing::TestWithParam<FileLogCase> {};

TEST_P(FileLogTest, LeavesOneLineWithTheFileAndWhatIsDoneInstead) {
  TempFolder folder;
  CapturedQtMessages messages;
  const QString path = GetParam().act(folder);
  const QStringList lines = messages.In("kestrova.documents");
  ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
  const QString expected = QString::fromUtf8(GetParam().expectedAfterPath).arg(path);
  EXPECT_TRUE(lines[0].startsWith(expected)) << lines[0].toStdString();
  // Where the system's reason follows, there is one.
  if (expected.endsWith(u' ')) {
    EXPECT_GT(lines[0].size(), expected.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Documents, FileLogTest, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (c == ' ') c = '_';
  }
  return name;
});

}  // namespace
}  // namespace kestrova::test
