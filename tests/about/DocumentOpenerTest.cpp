// OpenDocument and OpenFile: an existing file goes to the desktop, anything
// else brings the warning with the full name, and nothing escapes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "about/DocumentOpener.h"
#include "support/Recorders.h"

namespace kestrova::abouttest {
namespace {

using namespace Qt::StringLiterals;

// Folder puts a directory under the document's name: it exists, yet it is no file, so the warning
// is due there as well.
enum class Present { File, Nothing, Folder };

struct OpenCase {
  const char* name;
  QString document;
  Present present;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const OpenCase& testCase, std::ostream* out) { *out << testCase.name; }

// Each case gets a temporary folder of its own, filled before the opener is built and removed with
// the fixture.
class OpenDocumentCase : public testing::TestWithParam<OpenCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    // QTemporaryDir gives its path without a separator at the end, while names are simply appended
    // to programFolder_, so the separator must already be there.
    programFolder_ = folder_.path() + QLatin1Char('/');
    const QString fullName = programFolder_ + GetParam().document;
    if (GetParam().present == Present::File) {
      QFile file(fullName);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    if (GetParam().present == Present::Folder) {
      ASSERT_TRUE(QDir().mkpath(fullName));
    }
  }

  QTemporaryDir folder_;
  QString programFolder_;
};

TEST_P(OpenDocumentCase, OpensAnExistingFileOrWarnsWithTheFullName) {
  RecordingShell shell;
  RecordingMessageBoxes messages;
  const DocumentOpener documents(programFolder_, shell, messages);
  QWidget mainWindow;
  documents.OpenDocument(GetParam().document, &mainWindow);

  const QString fullName = programFolder_ + GetParam().document;
  if (GetParam().present == Present::File) {
    // The shell gets the name exactly as joined, with Qt's slashes, and only once; the separators
    // change only in the warning's text.
    EXPECT_EQ(shell.opened, std::vector<QString>{fullName});
    EXPECT_TRUE(messages.asked.empty());
  } else {
    EXPECT_TRUE(shell.opened.empty());
    // ASSERT stops here on an empty list, since asked[0] below would be out of range.
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text,
              QStringLiteral("Файл не найден :") + QDir::toNativeSeparators(fullName));
    EXPECT_EQ(messages.asked[0].icon, QMessageBox::Warning);
    EXPECT_EQ(messages.asked[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(messages.asked[0].parent, &mainWindow);
  }
}

// The name with blanks and '#' must reach the shell whole: read as a URL, everything after '#'
// would be a fragment and the name would shrink to "мой ".
INSTANTIATE_TEST_SUITE_P(
    Documents, OpenDocumentCase,
    testing::Values(OpenCase{"HelpPresent", kHelpDocument, Present::File},
                    OpenCase{"HelpMissing", kHelpDocument, Present::Nothing},
                    OpenCase{"ProductPresent", kProductDocument, Present::File},
                    OpenCase{"LicenceMissing", kLicenceDocument, Present::Nothing},
                    OpenCase{"NameWithBlanksAndHash", QStringLiteral("мой #1 отчет.txt"),
                             Present::File},
                    OpenCase{"FolderOfThatName", kHelpDocument, Present::Folder}),
    [](const testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

// DeliveredDocumentsTest reads the same three files by literal names, so a constant changed alone
// fails here.
TEST(DocumentOpener, DocumentNamesAreThoseTheProgramDelivers) {
  EXPECT_EQ(kHelpDocument, QStringLiteral("readme.txt"));
  EXPECT_EQ(kProductDocument, QStringLiteral("produkt.txt"));
  EXPECT_EQ(kLicenceDocument, QStringLiteral("licence.rtf"));
}

// The folder already has backslashes: on Windows they are native, elsewhere they are ordinary
// characters that toNativeSeparators leaves alone, so one expected text holds on either system.
TEST(DocumentOpener, WarningTextFollowsAForeignLookingFolderVerbatim) {
  RecordingShell shell;
  RecordingMessageBoxes messages;
  const DocumentOpener documents(QStringLiteral("C:\\P\\"), shell, messages);
  documents.OpenDocument(kHelpDocument, nullptr);
  ASSERT_EQ(messages.asked.size(), 1u);
  EXPECT_EQ(messages.asked[0].text, QStringLiteral("Файл не найден :C:\\P\\readme.txt"));
}

// The program folder arrives in Qt's form (forward slashes, one separator at
// the end, a root keeping its own); the operator reads the name in his
// system's form.
struct ShownNameCase {
  const char* name;
  QString programFolder;
  QString shownOnWindows;
  QString shownElsewhere;
};
void PrintTo(const ShownNameCase& testCase, std::ostream* out) { *out << testCase.name; }

class ShownNameTest : public testing::TestWithParam<ShownNameCase> {};

TEST_P(ShownNameTest, WarningNamesTheFileWithTheSystemsSeparators) {
  RecordingShell shell;
  RecordingMessageBoxes messages;
  const DocumentOpener documents(GetParam().programFolder, shell, messages);
  documents.OpenDocument(kHelpDocument, nullptr);
  ASSERT_EQ(messages.asked.size(), 1u);
#ifdef Q_OS_WIN
  // From Q:/ Windows shows Q:\readme.txt and other systems Q:/readme.txt, with one separator
  // either way because the folder brings its own.
  const QString shown = GetParam().shownOnWindows;
#else
  const QString shown = GetParam().shownElsewhere;
#endif
  EXPECT_EQ(messages.asked[0].text, QStringLiteral("Файл не найден :") + shown);
}

// Folders that no test machine has, so the warning always comes.
INSTANTIATE_TEST_SUITE_P(
    Folders, ShownNameTest,
    testing::Values(ShownNameCase{"Folder", u"C:/Kestrova/"_s, u"C:\\Kestrova\\readme.txt"_s,
                                  u"C:/Kestrova/readme.txt"_s},
                    ShownNameCase{"DriveRoot", u"Q:/"_s, u"Q:\\readme.txt"_s, u"Q:/readme.txt"_s},
                    ShownNameCase{"NestedWithCyrillic", u"D:/Отчеты/2026/"_s,
                                  u"D:\\Отчеты\\2026\\readme.txt"_s,
                                  u"D:/Отчеты/2026/readme.txt"_s}),
    [](const testing::TestParamInfo<ShownNameCase>& info) { return info.param.name; });

// An exception thrown by the shell must end inside OpenFile and bring no warning, since the file
// was there.
TEST(DocumentOpener, AFailingDesktopIsSwallowed) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString fullName = folder.filePath(QStringLiteral("report.txt"));
  QFile file(fullName);
  // The file must exist, or OpenFile would warn and not reach the shell that throws.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  RecordingShell shell;
  shell.throwOnOpen = true;
  RecordingMessageBoxes messages;
  const DocumentOpener documents(folder.path() + QLatin1Char('/'), shell, messages);
  EXPECT_NO_THROW(documents.OpenFile(fullName, nullptr));
  // The one recorded call proves that the shell was reached, so the silence is not that of a
  // skipped opening.
  EXPECT_EQ(shell.opened.size(), 1u);
  EXPECT_TRUE(messages.asked.empty());
}

}  // namespace
}  // namespace kestrova::abouttest
