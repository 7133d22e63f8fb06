// --wire-log and KESTROVA_WIRE_LOG: which file is asked for, a file that cannot
// be opened leaves the program without its wire log but running, and the main
// window's serial port writes into the log it is given.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <sstream>
#include <string>

#include "dialogue/CommandCodes.h"
#include "link/Protokol.h"
#include "support/CapturedLog.h"
#include "windows/MainWindowFixture.h"
#include "windows/WireLogOption.h"

namespace kestrova::test {
namespace {

// One command line, program name first, and one environment value, with the path WireLogPath must
// give for them. An empty `expected` means no wire log is asked for.
struct PathCase {
  const char* name;
  QStringList arguments;
  QString environment;
  QString expected;
};

// The option outranks the environment, but only when it has a file: a closing "--wire-log" with
// nothing after it falls back to "/tmp/env.log".
const PathCase kPathCases[] = {
    {"nothing asked", {"kestrova"}, "", ""},
    {"option", {"kestrova", "--wire-log", "/tmp/wire.log"}, "", "/tmp/wire.log"},
    {"option with equals sign", {"kestrova", "--wire-log=/tmp/wire.log"}, "", "/tmp/wire.log"},
    {"environment", {"kestrova"}, "/tmp/env.log", "/tmp/env.log"},
    {"option wins", {"kestrova", "--wire-log", "/tmp/wire.log"}, "/tmp/env.log", "/tmp/wire.log"},
    {"other arguments passed over",
     {"kestrova", "-style", "fusion", "--unknown", "report.txt", "--wire-log", "/tmp/wire.log"},
     "",
     "/tmp/wire.log"},
    {"option without its file", {"kestrova", "--wire-log"}, "/tmp/env.log", "/tmp/env.log"},
};

class WireLogPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(WireLogPathTest, NamesTheFileAskedFor) {
  EXPECT_EQ(WireLogPath(GetParam().arguments, GetParam().environment), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, WireLogPathTest, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) {
                           // GoogleTest takes only letters, digits and underscores in a
                           // parameter's name, and no duplicates: "option wins" becomes
                           // "option_wins". Only spaces are replaced here, so a new row's name
                           // must do without other punctuation.
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (c == ' ') c = '_';
                           }
                           return name;
                         });

TEST(OpenRequestedWireLog, AFileThatCannotBeOpenedLeavesOneWarningAndNoLog) {
  TempFolder folder;
  // The folder in this path is never created, so opening the file fails whatever rights the user
  // has.
  const QString unwritable = folder.File(QStringLiteral("no-such-folder/wire.log"));
  CapturedLog log;
  EXPECT_EQ(OpenRequestedWireLog({"kestrova", "--wire-log", unwritable}, QString()), nullptr);
  // Stops the test here if there is no line, since the checks below read Lines()[0].
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].severity, LogSeverity::Warning);
  EXPECT_NE(log.Lines()[0].message.find(unwritable.toStdString()), std::string::npos)
      << log.Lines()[0].message;
}

TEST(OpenRequestedWireLog, NothingAskedGivesNoLogAndNoLine) {
  CapturedLog log;
  EXPECT_EQ(OpenRequestedWireLog({"kestrova"}, QString()), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

using WireLogWindowTest = MainWindowTest;

TEST_F(WireLogWindowTest, TheWindowsPortWritesWhatItSendsIntoTheLog) {
  PtyInstrument instrument(folder_, 1);
  WriteSettingsFile(folder_, QuietSettings());
  std::ostringstream text;
  // A clock standing at zero gives every line the same time column, so the log can be compared as
  // exact text.
  WireLog wireLog(text, [] { return std::chrono::milliseconds(0); });
  window_ = std::make_unique<TForm1>(MakeStation(&wireLog));
  window_->Controls().BitBtn1->click();  // Связь
  const CommandFrame identification = MakeCommandFrame(command::kIdentification);
  const QByteArray sent(reinterpret_cast<const char*>(identification.data()),
                        static_cast<qsizetype>(identification.size()));
  // The bytes may arrive in pieces, so they are gathered over several turns; the wait also runs
  // the event loop the window needs.
  QByteArray received;
  EXPECT_TRUE(QTest::qWaitFor([&] {
    received += instrument.ReadAll();
    return received.size() >= sent.size();
  }));
  EXPECT_EQ(received.left(sent.size()), sent);
  // The frame is logged as upper-case hex pairs with spaces between, so bytes 0x0A 0xFF would read
  // "0A FF". Only the start of the log is compared, as more may follow.
  const std::string expected =
      "       0 open COM1 at 9600 baud: opened\n"
      "       0 > " +
      sent.toHex(' ').toUpper().toStdString() + "\n";
  EXPECT_EQ(text.str().substr(0, expected.size()), expected);
  // Both are fixture members and would outlive this test's local log, so they are ended by hand,
  // the window before the station it was built on.
  window_.reset();
  station_.reset();  // before the wire log its port writes into
}

}  // namespace
}  // namespace kestrova::test
