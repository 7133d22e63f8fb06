// The working folder: kept when the program was started in a folder of the
// operator's, the data folder when started in its installation folder or in a
// folder it cannot write, with the delivered documents copied in once.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "desk/WorkingFolder.h"
#include "support/CapturedQtMessages.h"
#include "support/TempFolder.h"

namespace kestrova {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

const QStringList kDocuments = {QStringLiteral("readme.txt"), QStringLiteral("produkt.txt"),
                                QStringLiteral("licence.rtf")};

// An installation folder with the delivered documents, a home folder, and an
// operator's folder, side by side; the current folder is put back at the end.
class WorkingFolderTest : public ::testing::Test {
 protected:
  WorkingFolderTest() : startedIn_(QDir::currentPath()) {
    QDir().mkpath(Installation());
    QDir().mkpath(Home());
    QDir().mkpath(OperatorFolder());
    for (const QString& name : kDocuments) {
      WriteBytes(Installation() + name, "delivered " + name.toUtf8());
    }
  }
  ~WorkingFolderTest() override { QDir::setCurrent(startedIn_); }

  QString Installation() const { return root_.File(QStringLiteral("Program Files/Kestrova/")); }
  QString Home() const { return root_.File(QStringLiteral("users/operator/")); }
  QString OperatorFolder() const { return root_.File(QStringLiteral("lane 1/")); }
  QString DataFolder() const { return root_.File(QStringLiteral("users/operator/Kestrova")); }

  TempFolder root_;
  const QString startedIn_;
};

TEST_F(WorkingFolderTest, AFolderOfTheOperatorsIsKept) {
  const WorkingFolderChoice choice = ChooseWorkingFolder(OperatorFolder(), Installation(), Home());
  EXPECT_EQ(choice.folder, OperatorFolder());
  EXPECT_TRUE(choice.reason.isEmpty());
}

TEST_F(WorkingFolderTest, TheInstallationFolderGivesWayToTheDataFolderHoweverItIsSpelled) {
  // A link to the installation folder, and a spelling with "..", are the same folder.
  ASSERT_TRUE(QFile::link(Installation(), root_.File(QStringLiteral("shortcut"))));
  const QStringList spellings = {Installation(), root_.File(QStringLiteral("shortcut")),
                                 Installation() + QStringLiteral("../Kestrova")};
  for (const QString& spelling : spellings) {
    const WorkingFolderChoice choice = ChooseWorkingFolder(spelling, Installation(), Home());
    EXPECT_EQ(choice.folder, DataFolder()) << spelling.toStdString();
    EXPECT_EQ(choice.reason, QStringLiteral("started in the installation folder"));
  }
}

TEST_F(WorkingFolderTest, AFolderThatTakesNoNewFileGivesWayToTheDataFolder) {
  const WorkingFolderChoice gone =
      ChooseWorkingFolder(root_.File(QStringLiteral("removed")), Installation(), Home());
  EXPECT_EQ(gone.folder, DataFolder());
  EXPECT_EQ(gone.reason, QStringLiteral("the folder it was started in cannot be written"));

  // Read-only to an operator (the child gives up root, which ignores the bits).
  QFile::setPermissions(OperatorFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther);
  const int exitCode = test::RunInChild([&] {
    const WorkingFolderChoice choice =
        ChooseWorkingFolder(OperatorFolder(), Installation(), Home());
    return choice.folder == DataFolder() ? 0 : 1;
  });
  QFile::setPermissions(OperatorFolder(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(exitCode, 0);
  // The probe leaves nothing behind in a folder it could write.
  ChooseWorkingFolder(OperatorFolder(), Installation(), Home());
  EXPECT_TRUE(QDir(OperatorFolder()).isEmpty());
}

TEST_F(WorkingFolderTest, EnteringTheDataFolderMakesItAndCopiesTheDocumentsItLacksOnce) {
  QDir::setCurrent(Installation());
  test::CapturedQtMessages log;
  EnterWorkingFolder(Installation(), Home(), kDocuments);
  EXPECT_EQ(QDir::currentPath(), QDir(DataFolder()).canonicalPath());
  for (const QString& name : kDocuments) {
    EXPECT_EQ(ReadBytes(DataFolder() + QLatin1Char('/') + name), "delivered " + name.toUtf8());
  }
  EXPECT_EQ(log.In("kestrova.documents"),
            QStringList{QStringLiteral("info: working in %1 (started in the installation folder)")
                            .arg(QDir::toNativeSeparators(DataFolder()))});

  // The operator's own readme and a document he removed: the next start keeps
  // his readme and gives back only the missing one.
  const QString readme = DataFolder() + QStringLiteral("/readme.txt");
  WriteBytes(readme, "own notes");
  QFile::remove(DataFolder() + QStringLiteral("/licence.rtf"));
  QDir::setCurrent(Installation());
  EnterWorkingFolder(Installation(), Home(), kDocuments);
  EXPECT_EQ(ReadBytes(readme), "own notes");
  EXPECT_EQ(ReadBytes(DataFolder() + QStringLiteral("/licence.rtf")), "delivered licence.rtf");
}

TEST_F(WorkingFolderTest, AStartInAFolderOfTheOperatorsStaysThereAndCopiesNothing) {
  QDir::setCurrent(OperatorFolder());
  test::CapturedQtMessages log;
  EnterWorkingFolder(Installation(), Home(), kDocuments);
  EXPECT_EQ(QDir::currentPath(), QDir(OperatorFolder()).canonicalPath());
  EXPECT_TRUE(QDir(OperatorFolder()).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(DataFolder()));
  EXPECT_EQ(log.In("kestrova.documents"),
            QStringList{QStringLiteral("info: working in %1")
                            .arg(QDir::toNativeSeparators(QDir::currentPath()))});
}

TEST_F(WorkingFolderTest, ADataFolderThatCannotBeMadeLeavesTheProgramWhereItStarted) {
  // A file where the data folder would go.
  WriteBytes(DataFolder(), "not a folder");
  QDir::setCurrent(Installation());
  test::CapturedQtMessages log;
  EnterWorkingFolder(Installation(), Home(), kDocuments);
  EXPECT_EQ(QDir::currentPath(), QDir(Installation()).canonicalPath());
  ASSERT_EQ(log.In("kestrova.documents").size(), 1);
  EXPECT_TRUE(
      log.In("kestrova.documents").front().startsWith(QStringLiteral("warning: the data folder")));
}

}  // namespace
}  // namespace kestrova
