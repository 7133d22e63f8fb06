// The real kestrova-sim over its pseudo-terminal: "ready", a conversation through
// the link, the log, stdin controls, and a clean stop that removes the link.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/SimHarness.h"
#include "support/BuildFolder.h"

// Handed to posix_spawn so that the simulator inherits the environment of the test.
extern char** environ;

namespace kestrova::sim::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous: only reached when something is broken, never a timing goal.
constexpr auto kPatience = 5s;

// Runs one simulator process at a time and holds its pid, the test's ends of its two pipes and the
// opened port, with -1 meaning none. A test calls Start, waits for the ready line and only then
// opens the port, because the link is looked up by path.
class SimProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array. Each test
    // gets its own folder, link and log.
    char folder[] = "/tmp/kestrova-sim-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    link_ = folder_ / "COM1";
    log_ = folder_ / "sim.log";
  }

  void TearDown() override {
    // Only a child that WaitForExit has not reaped still has a pid here, for instance after a
    // failed assertion. It is killed and reaped before its folder is removed.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (port_ >= 0) close(port_);
    if (stdout_ >= 0) close(stdout_);
    if (stdin_ >= 0) close(stdin_);
    fs::remove_all(folder_);
  }

  // Starts the program with its stdin and stdout on pipes of ours.
  void Start(std::vector<std::string> extra) {
    std::vector<std::string> args = {kestrova::test::InBuildFolder(KESTROVA_SIM_PROGRAM), "--link",
                                     link_.string(), "--log", log_.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change from here until the
    // spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    int in[2];
    // Close-on-exec keeps the original pipe descriptors out of the child. The copies made by
    // adddup2 do not carry the flag, so its stdin and stdout stay open.
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    // posix_spawn returns the error number itself. It does not search PATH, so argv[0] has to be a
    // usable path.
    ASSERT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends must be closed here. While the test held a write end of the stdout pipe,
    // reading would never reach end of file after the program exits.
    close(out[1]);
    close(in[0]);
    stdout_ = out[0];
    stdin_ = in[1];
  }

  // Everything the program printed until `predicate` holds or it stops printing.
  std::string ReadStdoutUntil(const std::function<bool(const std::string&)>& predicate) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!predicate(text) && std::chrono::steady_clock::now() < deadline) {
      pollfd readable{stdout_, POLLIN, 0};
      // Waits in slices of 100 ms so that the deadline is looked at again even when nothing is
      // printed.
      if (poll(&readable, 1, 100) <= 0) continue;
      char buffer[256];
      const ssize_t got = read(stdout_, buffer, sizeof buffer);
      // Zero means end of file, so the program's stdout is closed and whatever was collected is
      // returned.
      if (got <= 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
  }

  void OpenPort() {
    // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test, and
    // O_NONBLOCK keeps a read or write from hanging past the deadlines.
    port_ = open(link_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(port_, 0) << link_;
  }

  // Sends one four-byte command frame and collects the answer, by default the eight bytes of one
  // reply.
  Bytes Exchange(uint8_t code, std::size_t wanted = 8) {
    const Bytes command = CommandFrame(code);
    EXPECT_EQ(write(port_, command.data(), command.size()), 4);
    return ReadPort(wanted);
  }

  // Returns fewer bytes than wanted when the deadline passes, and may return more, since a read
  // takes up to 64 at once. Callers therefore check the size.
  Bytes ReadPort(std::size_t wanted) {
    Bytes got;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (got.size() < wanted && std::chrono::steady_clock::now() < deadline) {
      pollfd readable{port_, POLLIN, 0};
      if (poll(&readable, 1, 100) <= 0) continue;
      uint8_t buffer[64];
      const ssize_t n = read(port_, buffer, sizeof buffer);
      if (n > 0) got.insert(got.end(), buffer, buffer + n);
    }
    return got;
  }

  std::vector<std::string> LogLines() const {
    std::ifstream file(log_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }

  // The exit status once the program has stopped by itself.
  int WaitForExit() {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      // WNOHANG lets the loop keep its own deadline where a plain waitpid would block for as long
      // as the program runs.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // Tells TearDown that the child is reaped. Its pid may by now belong to another process
        // and must not be signalled.
        pid_ = -1;
        // Death by a signal is reported the way shells do it, so signal 9 gives 137 and cannot
        // pass for a clean 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      usleep(10000);
    }
    // Still running at the deadline. The pid is kept so that TearDown can kill it.
    return -1;
  }

  static bool HasLine(const std::string& text) { return text.find('\n') != std::string::npos; }

  fs::path folder_;
  fs::path link_;
  fs::path log_;
  pid_t pid_ = -1;
  int stdout_ = -1;
  int stdin_ = -1;
  int port_ = -1;
};

TEST_F(SimProgram, AnswersThroughTheLinkLogsItAndStopsCleanlyOnSigterm) {
  Start({});
  const std::string ready = ReadStdoutUntil(HasLine);
  ASSERT_EQ(ready.rfind("ready /dev/", 0), 0u) << ready;
  // Drops the six characters of "ready " and the final newline: "ready /dev/pts/5" with its
  // newline has 17 characters, and the 10 from position 6 are the device path.
  const std::string device = ready.substr(6, ready.size() - 7);
  ASSERT_TRUE(fs::is_symlink(link_));
  EXPECT_EQ(fs::read_symlink(link_), device);

  OpenPort();
  const Bytes reply = Exchange(14);
  ASSERT_EQ(reply.size(), 8u);
  EXPECT_TRUE(CheckByteHolds(reply));
  EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 6), (Bytes{0xAA, 0x00, 0x44, 2, 15, 0x12}));
  // The program closes and reopens its port; the instrument must still be there.
  close(port_);
  OpenPort();
  const Bytes again = Exchange(10);
  EXPECT_TRUE(CheckByteHolds(again));

  const std::vector<std::string> log = LogLines();
  // One line for the starting state, then an RX and a TX line for each of the two commands.
  ASSERT_EQ(log.size(), 5u);
  const std::string tx = "TX " + HexBytes(reply.data(), reply.size());
  EXPECT_EQ(log[0], "0 STATE 1 0 0");
  // The time in front varies from run to run, so the comparison starts after the first space.
  EXPECT_EQ(log[1].substr(log[1].find(' ') + 1), "RX 14");
  EXPECT_EQ(log[2].substr(log[2].find(' ') + 1), tx);
  EXPECT_EQ(log[3].substr(log[3].find(' ') + 1), "RX 10");

  ASSERT_EQ(kill(pid_, SIGTERM), 0);
  EXPECT_EQ(WaitForExit(), 0);
  // symlink_status looks at the link itself. Following it would report a leftover link to a
  // vanished device as absent.
  EXPECT_FALSE(fs::exists(fs::symlink_status(link_)));
  // The predicate never holds, so this reads to end of file, which comes promptly because the
  // program has already exited.
  EXPECT_EQ(ReadStdoutUntil([](const std::string&) { return false; }), "") << "only one line";
}

// For the desk benchmark, which measures the program's pace on the wire to a
// fraction of a millisecond.
TEST_F(SimProgram, LogMicrosGivesEveryTimeThreeDecimalsInOrder) {
  Start({"--log-micros"});
  ASSERT_TRUE(HasLine(ReadStdoutUntil(HasLine)));
  OpenPort();
  ASSERT_EQ(Exchange(14).size(), 8u);
  ASSERT_EQ(Exchange(10).size(), 8u);
  const std::vector<std::string> log = LogLines();
  ASSERT_EQ(log.size(), 5u);
  // Below any time in the log, so the first line passes the order check.
  double previous = -1;
  for (const std::string& line : log) {
    const std::string time = line.substr(0, line.find(' '));
    const size_t point = time.find('.');
    ASSERT_NE(point, std::string::npos) << line;
    // Counts the point and three decimals: "12.345" has size 6 with the point at 2, which gives 4.
    EXPECT_EQ(time.size() - point, 4u) << line;
    const double ms = std::stod(time);
    EXPECT_GE(ms, previous) << line;
    previous = ms;
  }
  EXPECT_EQ(log[1].substr(log[1].find(' ') + 1), "RX 14");
}

TEST_F(SimProgram, TakesControlsOnStdinAndQuits) {
  Start({"--control-stdin"});
  ASSERT_TRUE(HasLine(ReadStdoutUntil(HasLine)));
  OpenPort();
  const std::string control = "ident 3,4,0x21\n";
  ASSERT_EQ(write(stdin_, control.data(), control.size()), static_cast<ssize_t>(control.size()));
  // The control and the command race inside the simulator; ask until it shows.
  Bytes reply;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  // Replies sent before the control took effect carry the old identity and are dropped. If the new
  // one never shows, the last reply fails the comparison below.
  while (std::chrono::steady_clock::now() < deadline) {
    reply = Exchange(14);
    if (reply.size() == 8 && reply[3] == 3) break;
  }
  EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 6), (Bytes{0xAA, 0x00, 0x44, 3, 4, 0x21}));
  ASSERT_EQ(write(stdin_, "quit\n", 5), 5);
  EXPECT_EQ(WaitForExit(), 0);
  EXPECT_FALSE(fs::exists(fs::symlink_status(link_)));
}

// Maybe more than the pty takes in one write: what it refuses follows as the
// reader drains it, and the instrument answers as before.
TEST_F(SimProgram, BurstCrossesThePtyWholeAndTheLineGoesOn) {
  Start({"--control-stdin"});
  ASSERT_TRUE(HasLine(ReadStdoutUntil(HasLine)));
  OpenPort();
  const std::string control = "burst 4096\n";
  ASSERT_EQ(write(stdin_, control.data(), control.size()), static_cast<ssize_t>(control.size()));
  const Bytes burst = ReadPort(4096);
  ASSERT_EQ(burst.size(), 4096u);
  // A reply frame starts with 0xAA, so a burst without that byte cannot be taken for the start of
  // a reply.
  EXPECT_EQ(std::count(burst.begin(), burst.end(), 0xAA), 0);
  EXPECT_TRUE(CheckByteHolds(Exchange(10)));
  const std::vector<std::string> log = LogLines();
  ASSERT_GE(log.size(), 2u);
  // The log holds the burst in hex, so equality shows that every byte crossed the pseudo-terminal
  // unchanged and in order.
  EXPECT_EQ(log[1].substr(log[1].find(' ') + 1),
            "FAULT burst 4096 " + HexBytes(burst.data(), burst.size()));
}

TEST_F(SimProgram, ReplacesAStaleLinkButNeverAFile) {
  // A dangling link, like one left behind by a program that did not stop cleanly.
  fs::create_symlink("/dev/nonexistent-port", link_);
  Start({});
  ASSERT_TRUE(HasLine(ReadStdoutUntil(HasLine)));
  EXPECT_NE(fs::read_symlink(link_), "/dev/nonexistent-port");
  kill(pid_, SIGINT);
  // The exit must come before the file is created below: while the link still stood, opening that
  // path for writing would follow it to the device.
  EXPECT_EQ(WaitForExit(), 0);

  std::ofstream(link_) << "operator data\n";
  Start({});
  // With an ordinary file at the link's path the program must give up with status 1, and the file
  // must keep its content.
  EXPECT_EQ(WaitForExit(), 1);
  std::ifstream kept(link_);
  std::string content;
  std::getline(kept, content);
  EXPECT_EQ(content, "operator data");
}

}  // namespace
}  // namespace kestrova::sim::test
