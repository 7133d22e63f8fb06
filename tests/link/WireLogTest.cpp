// The wire log: every transfer through the wrapped port is one timed line in
// the documented form, in the order it happened, and the port's answers and
// bytes pass through unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/ErrorText.h"
#include "link/WireLog.h"
#include "link/WireLoggedPort.h"
#include "support/CapturedLog.h"

namespace kestrova::test {
namespace {

using std::chrono::milliseconds;

// A port that answers from a script: an open succeeds or not, reads hand out
// the bytes given to it, commands are accepted while it is open.
class ScriptedPort : public InstrumentPort {
 public:
  // Assigns and returns in one step, so a refused open also leaves the port closed for SendCmd.
  bool Open(int32_t, int32_t) override { return open_ = opens; }
  bool Close() override {
    open_ = false;
    return true;
  }
  int32_t BytesWaiting() override { return static_cast<int32_t>(incoming.size()); }
  // Hands out the smaller of what is held and what is asked for, then drops those bytes from the
  // front, so the next read carries on where this one stopped.
  int32_t ReadData(uint8_t* buffer, int32_t count) override {
    const auto taken = std::min(incoming.size(), static_cast<size_t>(count));
    std::copy_n(incoming.begin(), taken, buffer);
    incoming.erase(incoming.begin(), incoming.begin() + static_cast<std::ptrdiff_t>(taken));
    return static_cast<int32_t>(taken);
  }
  bool SendCmd(uint8_t code) override {
    // A code refused by a closed port is not recorded, so codes lists just the commands that were
    // accepted.
    if (open_) codes.push_back(code);
    return open_;
  }

  bool opens = true;
  std::vector<uint8_t> incoming;
  std::vector<uint8_t> codes;

 private:
  bool open_ = false;
};

// A newline at the very end of the text adds no empty last line, so a test can compare the whole
// list exactly.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

class WireLoggedPortTest : public ::testing::Test {
 protected:
  WireLoggedPortTest() {
    auto scripted = std::make_unique<ScriptedPort>();
    // The plain pointer is taken before the move, because afterwards the wrapper owns the scripted
    // port. It stays usable as long as port_ lives.
    inner_ = scripted.get();
    port_ = std::make_unique<WireLoggedPort>(std::move(scripted), log_);
  }

  milliseconds now_{0};
  std::ostringstream text_;
  // The clock reads now_ at each call, so a test moves time by assigning to it. now_ and text_ are
  // declared before log_, which refers to both, and port_ comes last so that it is destroyed
  // before the log it writes to.
  WireLog log_{text_, [this] { return now_; }};
  ScriptedPort* inner_;
  std::unique_ptr<WireLoggedPort> port_;
};

TEST_F(WireLoggedPortTest, EveryTransferIsOneTimedLineInTheOrderItHappened) {
  ASSERT_TRUE(port_->Open(3, 9600));
  now_ = milliseconds(40);
  ASSERT_TRUE(port_->SendCmd(15));
  now_ = milliseconds(81);
  const std::vector<uint8_t> reply{0xAA, 0x44, 0x01, 0x02, 0x13, 0xA5, 0x00, 0x4B};
  // The reply is set after the command and taken in two reads of 5 and 3 bytes, which must give
  // two lines, at 81 and 121 ms, rather than one line for the frame.
  inner_->incoming = reply;
  // Asking how much waits moves no bytes, so it has no line in the expected list.
  EXPECT_EQ(port_->BytesWaiting(), 8);
  std::vector<uint8_t> buffer(8);
  ASSERT_EQ(port_->ReadData(buffer.data(), 5), 5);
  now_ = milliseconds(121);
  ASSERT_EQ(port_->ReadData(buffer.data() + 5, 3), 3);
  EXPECT_EQ(port_->ReadData(buffer.data(), 8), 0);  // nothing moved, nothing written
  // Times are right-aligned in eight columns. This one has nine digits and must widen its line
  // instead of losing a digit.
  now_ = milliseconds(123456789);
  EXPECT_TRUE(port_->Close());

  EXPECT_EQ(buffer, reply);
  EXPECT_EQ(inner_->codes, std::vector<uint8_t>{15});
  EXPECT_EQ(LinesOf(text_.str()), (std::vector<std::string>{
                                      "       0 open COM3 at 9600 baud: opened",
                                      "      40 > AA 0F A5 00",
                                      "      81 < AA 44 01 02 13",
                                      "     121 < A5 00 4B",
                                      "123456789 close",
                                  }));
}

TEST_F(WireLoggedPortTest, ARefusedOpenIsSaidAndACommandNotSentLeavesNoLine) {
  inner_->opens = false;
  EXPECT_FALSE(port_->Open(7, 9600));
  // The refused open left the inner port closed, so the command returns false and the open's line
  // stays the only one.
  EXPECT_FALSE(port_->SendCmd(15));
  EXPECT_EQ(LinesOf(text_.str()),
            std::vector<std::string>{"       0 open COM7 at 9600 baud: refused"});
}

TEST_F(WireLoggedPortTest, AFailedWriteStopsTheLogWithOneWarning) {
  CapturedLog warnings;
  // With badbit set, each insertion into the stream fails. The open and the command would both
  // write a line, yet just one warning may come out.
  text_.setstate(std::ios::badbit);
  port_->Open(3, 9600);
  port_->SendCmd(15);
  ASSERT_EQ(warnings.Lines().size(), 1u);
  EXPECT_EQ(warnings.Lines()[0].severity, LogSeverity::Warning);
  EXPECT_EQ(warnings.Lines()[0].area, LogArea::Link);
  EXPECT_EQ(inner_->codes, std::vector<uint8_t>{15}) << "the port must work on without its log";
}

TEST(WithWireLog, WithoutALogThePortIsNotWrapped) {
  auto port = std::make_unique<ScriptedPort>();
  // The address is noted before ownership moves; getting the same address back shows that no
  // wrapper was put around the port.
  const InstrumentPort* const bare = port.get();
  EXPECT_EQ(WithWireLog(std::move(port), nullptr).get(), bare);
}

// A file of its own in the system's temporary folder, removed at the end.
class WireLogFileTest : public ::testing::Test {
 protected:
  WireLogFileTest()
      : path_(std::filesystem::temp_directory_path() /
              ("kestrova-wire-" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
               ".log")) {}
  // Removing a path where no file was made is not an error, which the test of the failed opening
  // relies on.
  ~WireLogFileTest() override { std::filesystem::remove(path_); }

  // Opens the file anew for each call, so it sees what has reached the file and not what a log
  // still holds in its own buffer.
  std::vector<std::string> FileLines() const {
    std::ifstream file(path_);
    std::stringstream text;
    text << file.rdbuf();
    return LinesOf(text.str());
  }

  std::filesystem::path path_;
};

TEST_F(WireLogFileTest, EachSessionAppendsAfterItsDateAndLegendAndEveryLineIsOnDiskAtOnce) {
  const std::regex header(
      R"(# kestrova wire log, started \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \(local time\))");
  const std::string legend =
      "# milliseconds since the start, then: > bytes sent, < bytes received, open, close";
  const uint8_t frame[] = {0xAA, 0x0F, 0xA5, 0x00};
  for (int session = 0; session < 2; ++session) {
    // The log lives for one pass of the loop, so the second session opens a file that already
    // holds the first one's lines.
    const std::unique_ptr<WireLog> log = WireLog::AppendToFile(path_.u8string());
    ASSERT_NE(log, nullptr);
    log->Sent(frame, sizeof frame);
    // Read while the log is still open: a tailing engineer sees the line now.
    const std::vector<std::string> lines = FileLines();
    // A session adds three lines: header, legend and one transfer. In the second pass the file
    // must hold 6, and the new ones start at index 3.
    ASSERT_EQ(lines.size(), 3u * (session + 1));
    const size_t first = 3u * session;
    EXPECT_TRUE(std::regex_match(lines[first], header)) << lines[first];
    EXPECT_EQ(lines[first + 1], legend);
    // Seven spaces and one digit mean a time below 10 ms, so nothing slow may be put between
    // opening the log and sending.
    EXPECT_TRUE(std::regex_match(lines[first + 2], std::regex(R"( {7}\d > AA 0F A5 00)")))
        << lines[first + 2];
  }
}

TEST_F(WireLogFileTest, AFileThatCannotBeOpenedLeavesOneWarningWithTheReason) {
  // Nothing exists at path_, so its subfolder is missing and the reason is ENOENT. Creating a file
  // at path_ first would change the error.
  const std::filesystem::path unwritable = path_ / "no-such-folder" / "wire.log";
  CapturedLog warnings;
  EXPECT_EQ(WireLog::AppendToFile(unwritable.u8string()), nullptr);
  ASSERT_EQ(warnings.Lines().size(), 1u);
  EXPECT_EQ(warnings.Lines()[0].severity, LogSeverity::Warning);
  EXPECT_EQ(warnings.Lines()[0].area, LogArea::Link);
  EXPECT_EQ(warnings.Lines()[0].message,
            "wire log " + unwritable.u8string() + " not opened: " + ErrnoText(ENOENT));
}

}  // namespace
}  // namespace kestrova::test
