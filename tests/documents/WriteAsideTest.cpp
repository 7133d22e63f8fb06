// A folder that refuses new files: the operator's file that is already there
// and writable is written in place, with its old content back if the write
// fails; anything else is refused as before.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <optional>

#include "documents/WriteAside.h"
#include "support/CapturedQtMessages.h"
#include "support/TempFolder.h"

namespace kestrova {
namespace {

using test::CapturedQtMessages;
using test::ChildLimits;
using test::ReadBytes;
using test::RunInChild;
using test::TempFolder;
using test::WriteBytes;
using namespace Qt::StringLiterals;

constexpr QFileDevice::Permissions kReadOnlyForAll =
    QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther;
const QByteArray kNewBytes(64, 'n');
const QByteArray kOldBytes("old settings");
// The child's exit code when its log line was not the expected one.
constexpr int kUnexpectedLog = 99;

struct InPlaceCase {
  const char* name;
  std::optional<QByteArray> existing;
  bool fileWritable;
  ChildLimits limits;
  WriteOutcome outcome;
  // Nothing when the file must still be missing.
  std::optional<QByteArray> afterwards;
  // The one line of the documents category, after the file's path.
  const char* logAfterPath;
};

const InPlaceCase kCases[] = {
    {"writable file overwritten",
     kOldBytes,
     true,
     {},
     WriteOutcome::Written,
     kNewBytes,
     "info: %1 written in place: no file can be made beside it ("},
    {"write cut short puts the old bytes back",
     kOldBytes,
     true,
     {{32}},
     WriteOutcome::NotWritten,
     kOldBytes,
     "warning: %1 not written in place: "},
    {"read-only file untouched",
     kOldBytes,
     false,
     {},
     WriteOutcome::NotCreated,
     kOldBytes,
     "warning: %1 not created: "},
    {"missing file not created",
     std::nullopt,
     true,
     {},
     WriteOutcome::NotCreated,
     std::nullopt,
     "warning: %1 not created: "},
};

class WriteInReadOnlyFolderTest : public ::testing::TestWithParam<InPlaceCase> {};

TEST_P(WriteInReadOnlyFolderTest, WritesAnExistingWritableFileInPlaceOnly) {
  const InPlaceCase& c = GetParam();
  TempFolder folder;
  const QString path = folder.File(u"Kestrova.dat"_s);
  if (c.existing) WriteBytes(path, *c.existing);
  if (!c.fileWritable) QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadOther);
  folder.SetPermissions(kReadOnlyForAll);

  const int code = RunInChild(
      [&] {
        CapturedQtMessages messages;
        const WriteOutcome outcome = WriteFileAside(path, kNewBytes);
        const QStringList lines = messages.In("kestrova.documents");
        const bool logged =
            lines.size() == 1 && lines[0].startsWith(QString::fromUtf8(c.logAfterPath).arg(path));
        return logged ? static_cast<int>(outcome) : kUnexpectedLog;
      },
      c.limits);

  EXPECT_EQ(code, static_cast<int>(c.outcome));
  EXPECT_EQ(QFile::exists(path), c.afterwards.has_value());
  if (c.afterwards) {
    EXPECT_EQ(ReadBytes(path), *c.afterwards);
  }
  // Nothing was left beside it.
  EXPECT_LE(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(FolderRefusesNewFiles, WriteInReadOnlyFolderTest,
                         ::testing::ValuesIn(kCases), [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (ch == ' ' || ch == '-') ch = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace kestrova
