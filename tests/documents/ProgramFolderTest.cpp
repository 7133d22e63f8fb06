// The program folder is the start-up directory, and its files are found
// whatever the letter case of their names.
#include <gtest/gtest.h>

#include <QDir>

#include "documents/ProgramFolder.h"
#include "support/TempFolder.h"

namespace kestrova {
namespace {

using test::TempFolder;
using test::WriteBytes;
using namespace Qt::StringLiterals;

TEST(ProgramFolder, IsTheCurrentDirectoryWithATrailingSeparator) {
  TempFolder folder;
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder.Path()));
  const QString programFolder = ProgramFolderAtStartUp();
  // The current directory belongs to the whole process. It is put back before the checks, so a
  // failed check cannot leave later tests in a temporary folder that is about to go.
  QDir::setCurrent(before);
  // Both sides are made canonical because the system may report the current directory with
  // symbolic links resolved while the temporary folder's path still contains them.
  EXPECT_EQ(QDir(programFolder).canonicalPath(), QDir(folder.Path()).canonicalPath());
  EXPECT_TRUE(programFolder.endsWith(u'/'));
}

// The root's own separator is the only one: "C:/" or "/", never "C://".
TEST(ProgramFolder, AtARootKeepsItsSingleSeparator) {
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QDir::rootPath()));
  const QString programFolder = ProgramFolderAtStartUp();
  QDir::setCurrent(before);
  // A root path already ends in its separator, so adding one without looking would give two.
  EXPECT_EQ(programFolder, QDir::rootPath());
  EXPECT_FALSE(programFolder.endsWith(u"//"_s));
}

struct LookupCase {
  const char* name;
  QStringList existingFiles;
  QStringList existingFolders;
  QString expectedName;
};

class ProgramFilePathTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ProgramFilePathTest, FindsTheFileWithoutRegardToCase) {
  TempFolder folder;
  for (const QString& name : GetParam().existingFiles) WriteBytes(folder.File(name), "x");
  for (const QString& name : GetParam().existingFolders) QDir(folder.Path()).mkdir(name);
  // The expected path carries the spelling found on disk, not the one asked for. When no file
  // matches, the requested name is returned within the folder, so the caller still gets a path it
  // can create.
  EXPECT_EQ(ProgramFilePath(folder.Path(), u"TemplateDef.txt"_s),
            folder.File(GetParam().expectedName));
}

// The two spellings in ExactWins are separate files only where the file system tells letter case
// apart. A folder with a matching name does not count as a match, so the requested spelling comes
// back.
INSTANTIATE_TEST_SUITE_P(
    Spellings, ProgramFilePathTest,
    ::testing::Values(
        LookupCase{"NoFile", {}, {}, u"TemplateDef.txt"_s},
        LookupCase{"OtherCase", {u"templatedef.txt"_s}, {}, u"templatedef.txt"_s},
        LookupCase{
            "ExactWins", {u"TEMPLATEDEF.TXT"_s, u"TemplateDef.txt"_s}, {}, u"TemplateDef.txt"_s},
        LookupCase{"FolderIsNoFile", {}, {u"templatedef.txt"_s}, u"TemplateDef.txt"_s}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova
