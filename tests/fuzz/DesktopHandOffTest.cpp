// Documents reach the desktop as one argument of its launcher, never through a
// shell: a file name full of shell syntax opens that file and runs nothing.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include "about/DesktopShell.h"

namespace kestrova {
namespace {

using namespace Qt::StringLiterals;

constexpr int kLaunchWaitMs = 5000;
constexpr int kPollMs = 20;

// Stands in for xdg-open: writes each argument it got, NUL-terminated.
const QByteArray kLauncher =
    "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$KESTROVA_LAUNCHED.part\"\n"
    "mv \"$KESTROVA_LAUNCHED.part\" \"$KESTROVA_LAUNCHED\"\n";

QList<QByteArray> WaitForArguments(const QString& record) {
  QDeadlineTimer deadline(kLaunchWaitMs);
  while (!QFile::exists(record) && !deadline.hasExpired()) QThread::msleep(kPollMs);
  QFile file(record);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QList<QByteArray> arguments = file.readAll().split('\0');
  arguments.removeLast();  // after the last terminator
  return arguments;
}

TEST(DesktopHandOff, AFileNameFullOfShellSyntaxIsOneArgumentOfTheLauncher) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ASSERT_TRUE(QDir(folder.path()).mkdir(u"bin"_s));
  QFile launcher(folder.filePath(u"bin/xdg-open"_s));
  ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
  launcher.write(kLauncher);
  launcher.close();
  launcher.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QString record = folder.filePath(u"launched"_s);
  qputenv("KESTROVA_LAUNCHED", record.toLocal8Bit());
  qputenv("PATH", folder.filePath(u"bin"_s).toLocal8Bit() + ':' + qgetenv("PATH"));
  // A shell would run its commands here.
  QDir::setCurrent(folder.path());

  const QString name = folder.filePath(
      u"отчет $(touch a) `touch b`; touch c && touch d | e > f 'g' \"h\" #%20.txt"_s);
  QFile document(name);
  ASSERT_TRUE(document.open(QIODevice::WriteOnly));
  document.close();

  SystemDesktopShell().Open(name);

  const QList<QByteArray> arguments = WaitForArguments(record);
  ASSERT_EQ(arguments.size(), 1);
  EXPECT_EQ(QUrl(QString::fromUtf8(arguments[0])).toLocalFile(), name);
  for (const QString& made : {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"f"_s}) {
    EXPECT_FALSE(QFile::exists(folder.filePath(made))) << made.toStdString();
  }
}

}  // namespace
}  // namespace kestrova

// The desktop's services need a real window system: ctest runs this program
// under xvfb-run with the xcb platform.
int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
