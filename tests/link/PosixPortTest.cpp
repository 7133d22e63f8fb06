// The POSIX port device over a real pseudo-terminal pair, reached through a
// "COMn" link in a temporary program folder the way the simulator is reached.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "diagnostics/ErrorText.h"
#include "link/ComDevice.h"
#include "link/Serial.h"
#include "support/CapturedLog.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

// Bytes cross a pseudo-terminal in well under a millisecond; only a fault
// makes a test wait this long for them.
constexpr std::chrono::seconds kArrivalLimit{5};

class PtyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char folderTemplate[] = "/tmp/kestrova-port-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    folder_ = std::string(folderTemplate) + "/";
    // Non-blocking, so that a read from a silent line returns at once and ReadMaster can give up
    // after its attempts.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master_, 0);
    // The slave end cannot be opened until it has been granted and unlocked.
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slavePath_ = ptsname(master_);
    fs::create_symlink(slavePath_, folder_ + "COM3");
  }
  // Runs even when SetUp stopped halfway, hence the test for -1. Removing the folder removes the
  // link, not the terminal it points to.
  void TearDown() override {
    if (master_ >= 0) close(master_);
    fs::remove_all(folder_);
  }

  std::unique_ptr<TSerial> MakePort() {
    return std::make_unique<TSerial>(MakeSystemPortDevice(folder_));
  }

  // What the program has put on the line, as soon as there are `wanted`
  // bytes; fewer only when they have not come within kArrivalLimit.
  std::vector<uint8_t> ReadMaster(size_t wanted) {
    std::vector<uint8_t> got;
    const auto deadline = std::chrono::steady_clock::now() + kArrivalLimit;
    while (got.size() < wanted && std::chrono::steady_clock::now() < deadline) {
      uint8_t buffer[64];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0)
        got.insert(got.end(), buffer, buffer + n);
      else
        usleep(1000);
    }
    return got;
  }

  int32_t WaitForBytes(TSerial& port, int32_t wanted) {
    int32_t waiting = 0;
    const auto deadline = std::chrono::steady_clock::now() + kArrivalLimit;
    while (waiting < wanted && std::chrono::steady_clock::now() < deadline) {
      waiting = port.BytesWaiting();
      if (waiting < wanted) usleep(1000);
    }
    return waiting;
  }

  std::string folder_;
  std::string slavePath_;
  int master_ = -1;
};

struct ComDeviceCase {
  const char* name;
  int portNumber;
  // The entries that exist; every other path is absent.
  std::set<std::string> entries;
  std::string device;
};
void PrintTo(const ComDeviceCase& c, std::ostream* out) { *out << c.name; }

class ComDevicePathTest : public ::testing::TestWithParam<ComDeviceCase> {};

// The program folder is only a name here: the entries are the case's.
TEST_P(ComDevicePathTest, TakesTheLinkElseTheUsbAdapterElseTheBuiltInPort) {
  const ComDeviceCase& c = GetParam();
  const auto exists = [&](const std::string& path) { return c.entries.count(path) > 0; };
  EXPECT_EQ(ComDevicePath("/opt/kestrova/", c.portNumber, exists), c.device);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ComDevicePathTest,
    ::testing::Values(ComDeviceCase{"LinkAlone", 2, {"/opt/kestrova/COM2"}, "/opt/kestrova/COM2"},
                      ComDeviceCase{"LinkBeforeBothDevices",
                                    2,
                                    {"/opt/kestrova/COM2", "/dev/ttyUSB1", "/dev/ttyS1"},
                                    "/opt/kestrova/COM2"},
                      ComDeviceCase{"UsbAdapterBeforeTheBuiltInPort",
                                    2,
                                    {"/dev/ttyUSB1", "/dev/ttyS1"},
                                    "/dev/ttyUSB1"},
                      ComDeviceCase{"FirstPortIsDeviceZero", 1, {"/dev/ttyUSB0"}, "/dev/ttyUSB0"},
                      ComDeviceCase{"OtherPortsLinkAndAdapterAreNotTaken",
                                    2,
                                    {"/opt/kestrova/COM3", "/dev/ttyUSB2", "/dev/ttyUSB0"},
                                    "/dev/ttyS1"},
                      ComDeviceCase{"BuiltInPortEvenWhenAbsent", 8, {}, "/dev/ttyS7"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntryExists, CountsALinkThatDanglesAndNothingWhereNoEntryIs) {
  char folderTemplate[] = "/tmp/kestrova-com-XXXXXX";
  ASSERT_NE(mkdtemp(folderTemplate), nullptr);
  const std::string folder = std::string(folderTemplate) + "/";
  fs::create_symlink("/nonexistent/device", folder + "COM2");
  EXPECT_TRUE(EntryExists(folder + "COM2"));
  EXPECT_FALSE(EntryExists(folder + "COM1"));
  EXPECT_EQ(ComDevicePath(folder, 2), folder + "COM2");
  fs::remove_all(folder);
}

TEST_F(PtyFixture, SecondOpenOfTheSamePortIsRefused) {
  auto first = MakePort();
  auto second = MakePort();
  ASSERT_TRUE(first->Open(3, 9600));
  EXPECT_FALSE(second->Open(3, 9600));
  EXPECT_FALSE(second->Active());
  first->Close();
  EXPECT_TRUE(second->Open(3, 9600));
}

TEST_F(PtyFixture, AnotherProcessCannotOpenAPortInUse) {
  auto port = MakePort();
  ASSERT_TRUE(port->Open(3, 9600));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TSerial other(MakeSystemPortDevice(folder_));
    // Exit code 0 means the open was refused. `_exit` keeps the child from running on into the
    // parent's tests and cleanup.
    _exit(other.Open(3, 9600) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the other process opened the port";
}

TEST_F(PtyFixture, MissingPortFailsToOpen) {
  auto port = MakePort();
  fs::remove(folder_ + "COM3");
  // A dangling link rather than none: with no link, the lookup would fall back to a device of the
  // machine itself.
  fs::create_symlink(folder_ + "missing", folder_ + "COM3");
  EXPECT_FALSE(port->Open(3, 9600));
  EXPECT_FALSE(port->Active());
  // Not there at all is not a question of rights.
  EXPECT_EQ(port->DeniedDevice(), "");
}

// A user outside the group dialout finds the port there and may not open
// it: the device is named, so the operator can be told why. Root ignores
// permission bits, so the open is tried as "nobody".
TEST_F(PtyFixture, DeviceRefusedForLackOfRightsIsNamed) {
  // mkdtemp makes the folder private to its owner; opened up, it lets "nobody" reach the link, so
  // that the refusal comes from the device.
  ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
  ASSERT_EQ(chmod(slavePath_.c_str(), 0), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    // The group goes first, because after setuid the process may no longer change it. Code 2 tells
    // a failed switch of user from a wrong answer, code 1.
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(2);
    TSerial port(MakeSystemPortDevice(folder_));
    _exit(!port.Open(3, 9600) && port.DeniedDevice() == folder_ + "COM3" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(PtyFixture, ARefusedOpenLeavesOneWarningNamingThePortAndTheReason) {
  auto port = MakePort();
  fs::remove(folder_ + "COM3");
  fs::create_symlink(folder_ + "missing", folder_ + "COM3");
  // Set up before the open, so that its warning is captured.
  kestrova::test::CapturedLog log;
  EXPECT_FALSE(port->Open(3, 9600));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].severity, LogSeverity::Warning);
  EXPECT_EQ(log.Lines()[0].area, LogArea::Link);
  EXPECT_EQ(log.Lines()[0].message, "COM3 (" + folder_ + "COM3): opening: " + ErrnoText(ENOENT));
}

TEST_F(PtyFixture, ReadsOnlyWhatHasArrived) {
  auto port = MakePort();
  ASSERT_TRUE(port->Open(3, 9600));
  uint8_t buffer[32];
  EXPECT_EQ(port->ReadData(buffer, 32), 0);
  // A well-formed reply: 0xAA ^ 0xA5 is 0x0F, and the data bytes 1 to 5 XOR to 1, which gives the
  // check byte 0x0E.
  const uint8_t sent[] = {0xAA, 1, 2, 3, 4, 5, 0xA5, 0x0E};
  ASSERT_EQ(write(master_, sent, sizeof sent), static_cast<ssize_t>(sizeof sent));
  ASSERT_EQ(WaitForBytes(*port, 8), 8);
  EXPECT_EQ(port->ReadData(buffer, 3), 3);
  // Asks for more than is left and gets the remaining 5, following on from the first 3.
  EXPECT_EQ(port->ReadData(buffer + 3, 100), 5);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 8), std::vector<uint8_t>(sent, sent + 8));
  EXPECT_EQ(port->BytesWaiting(), 0);
}

TEST_F(PtyFixture, SendCmdPutsAllFourBytesOnTheLine) {
  auto port = MakePort();
  ASSERT_TRUE(port->Open(3, 9600));
  EXPECT_TRUE(port->SendCmd(15));
  // Code 15 travels as 0x0F, and the closing zero byte must be sent too.
  EXPECT_EQ(ReadMaster(4), (std::vector<uint8_t>{0xAA, 0x0F, 0xA5, 0x00}));
}

TEST_F(PtyFixture, BinaryBytesPassUntranslated) {
  auto port = MakePort();
  ASSERT_TRUE(port->Open(3, 9600));
  const uint8_t sent[] = {0x0D, 0x0A, 0x03, 0x11, 0x13, 0x7F, 0x00, 0xFF};
  ASSERT_EQ(write(master_, sent, sizeof sent), static_cast<ssize_t>(sizeof sent));
  ASSERT_EQ(WaitForBytes(*port, 8), 8);
  uint8_t buffer[8];
  EXPECT_EQ(port->ReadData(buffer, 8), 8);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 8), std::vector<uint8_t>(sent, sent + 8));
  // An echo of the bytes received would reach the line before the next command.
  EXPECT_TRUE(port->SendCmd(15));
  EXPECT_EQ(ReadMaster(4), (std::vector<uint8_t>{0xAA, 0x0F, 0xA5, 0x00}))
      << "received bytes were echoed back";
}

TEST_F(PtyFixture, ParityStopBitsAndHandshakeKeepThePortsConfiguration) {
  // Give the port a previous configuration of its own: odd parity sense, 2 stop
  // bits, RTS/CTS handshake, 4800 baud. (A pseudo-terminal cannot hold PARENB
  // itself, so the parity sense bit stands for the parity setting.)
  const int slave = open(slavePath_.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  termios before{};
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  before.c_cflag |= PARODD | CSTOPB | CRTSCTS;
  cfsetispeed(&before, B4800);
  cfsetospeed(&before, B4800);
  ASSERT_EQ(tcsetattr(slave, TCSANOW, &before), 0);

  auto port = MakePort();
  ASSERT_TRUE(port->Open(3, 9600));
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  close(slave);
  // The character size is a field of several bits, so it is masked and compared whole, unlike the
  // single flags below. Opening sets 8 data bits and moves 4800 to 9600 baud; the rest stays.
  EXPECT_EQ(after.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_TRUE(after.c_cflag & PARODD);
  EXPECT_TRUE(after.c_cflag & CSTOPB);
  EXPECT_TRUE(after.c_cflag & CRTSCTS);
  EXPECT_EQ(cfgetospeed(&after), static_cast<speed_t>(B9600));
}

}  // namespace
}  // namespace kestrova
