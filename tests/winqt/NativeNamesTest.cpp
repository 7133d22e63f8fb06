// On Windows the operator reads file names in Windows' form: backslashes, and
// the drive root's own separator only, even when the program runs at a root.
#include <gtest/gtest.h>

#include <QDir>

#include "about/DocumentOpener.h"
#include "documents/ProgramFolder.h"
#include "support/Recorders.h"

namespace kestrova::abouttest {
namespace {

using namespace Qt::StringLiterals;

// The warning for a document missing from the program folder.
QString WarningFor(const QString& programFolder, const QString& document) {
  RecordingShell shell;
  RecordingMessageBoxes messages;
  const DocumentOpener documents(programFolder, shell, messages);
  documents.OpenDocument(document, nullptr);
  return messages.asked.size() == 1 ? messages.asked[0].text : u"(no single warning)"_s;
}

TEST(NativeNames, MissingDocumentIsNamedWithBackslashes) {
  EXPECT_EQ(WarningFor(u"C:/Kestrova/"_s, u"readme.txt"_s),
            u"Файл не найден :C:\\Kestrova\\readme.txt"_s);
}

// The program started in the root of drive C: Qt's current path is "C:/".
TEST(NativeNames, AtTheDriveRootOneSeparatorIsShown) {
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(u"C:/"_s));
  const QString programFolder = ProgramFolderAtStartUp();
  QDir::setCurrent(before);
  EXPECT_EQ(programFolder, u"C:/"_s);
  EXPECT_EQ(WarningFor(programFolder, u"no-such-document.txt"_s),
            u"Файл не найден :C:\\no-such-document.txt"_s);
}

}  // namespace
}  // namespace kestrova::abouttest
