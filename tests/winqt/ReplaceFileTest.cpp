// The write-aside on Windows: the new content takes the old file's place in
// one step, and a replace that Windows refuses leaves the old file whole, with
// nothing left beside it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "documents/WriteAside.h"

// Last, so that its macros reach none of the headers above.
#include <windows.h>

namespace kestrova {
namespace {

using namespace Qt::StringLiterals;

const QByteArray kOld("old settings");
const QByteArray kNew(320, 'n');

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList FilesIn(const QTemporaryDir& folder) {
  return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

struct ReplaceCase {
  const char* name;
  bool existing;
  // Another program holds the file open without letting it be replaced, as an
  // editor that locks the file it shows.
  bool heldOpen;
  WriteOutcome outcome;
  QByteArray afterwards;
};
void PrintTo(const ReplaceCase& testCase, std::ostream* out) { *out << testCase.name; }

class ReplaceFileTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceFileTest, NewContentInPlaceOrTheOldOneWhole) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(u"Kestrova.dat"_s);
  if (GetParam().existing) Write(path, kOld);
  HANDLE holder = INVALID_HANDLE_VALUE;
  if (GetParam().heldOpen) {
    holder = CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ,
                         FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  }
  const WriteOutcome outcome = WriteFileAside(path, kNew);
  if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);

  EXPECT_EQ(outcome, GetParam().outcome);
  EXPECT_EQ(Read(path), GetParam().afterwards);
  EXPECT_EQ(FilesIn(folder), QStringList{u"Kestrova.dat"_s});
}

INSTANTIATE_TEST_SUITE_P(
    WriteAside, ReplaceFileTest,
    testing::Values(ReplaceCase{"Replaced", true, false, WriteOutcome::Written, kNew},
                    ReplaceCase{"Created", false, false, WriteOutcome::Written, kNew},
                    ReplaceCase{"HeldOpenStaysWhole", true, true, WriteOutcome::NotWritten, kOld}),
    [](const testing::TestParamInfo<ReplaceCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kestrova
