// The Win32 port device against the instrument simulator, reached as COM3
// (run-under-wine.sh links it); COM7 names no device.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "link/Protokol.h"
#include "link/Serial.h"
#include "link/Win32Handle.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;

constexpr int32_t kSimulatorPort = 3;
constexpr int32_t kAbsentPort = 7;
constexpr int32_t kBaudRate = 9600;
constexpr uint8_t kStatusCode = 10;
constexpr uint8_t kFreeAccelResultCode = 15;
constexpr int32_t kReplyBytes = 8;
constexpr std::chrono::milliseconds kReplyWait{2000};
constexpr std::chrono::milliseconds kPollPause{2};
constexpr uint8_t kUntouched = 0xEE;

std::unique_ptr<TSerial> MakePort() {
  return std::make_unique<TSerial>(MakeSystemPortDevice(std::string()));
}

// Opens the simulator's port and drops what an earlier run left queued there:
// the queue outlives a close of the port.
std::unique_ptr<TSerial> OpenQuietPort() {
  auto port = MakePort();
  if (!port->Open(kSimulatorPort, kBaudRate)) return nullptr;
  uint8_t leftover[64];
  while (port->ReadData(leftover, sizeof leftover) > 0) {
  }
  return port;
}

// Bytes waiting once at least `wanted` have arrived, or what there is at the
// end of the wait.
int32_t WaitForBytes(TSerial& port, int32_t wanted) {
  const auto deadline = std::chrono::steady_clock::now() + kReplyWait;
  int32_t waiting = port.BytesWaiting();
  while (waiting < wanted && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kPollPause);
    waiting = port.BytesWaiting();
  }
  return waiting;
}

bool IsValidReply(const std::vector<uint8_t>& bytes) {
  TProtokol parser;
  for (uint8_t byte : bytes) parser.Push(byte);
  return parser.ParseFrame();
}

// The port's line settings as the system holds them, read and written on a
// handle of its own, outside TSerial.
class RawLine {
 public:
  RawLine()
      : device_(CreateFileW(L"\\\\.\\COM3", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            0, nullptr)) {}
  bool IsOpen() const { return static_cast<bool>(device_); }
  DCB Read() const {
    DCB line{};
    line.DCBlength = sizeof line;
    EXPECT_TRUE(GetCommState(device_.Get(), &line));
    return line;
  }
  void Write(DCB line) { EXPECT_TRUE(SetCommState(device_.Get(), &line)); }

 private:
  UniqueHandle device_;
};

TEST(Win32Port, SecondOpenOfTheSamePortIsRefused) {
  auto first = MakePort();
  auto second = MakePort();
  ASSERT_TRUE(first->Open(kSimulatorPort, kBaudRate));
  EXPECT_FALSE(second->Open(kSimulatorPort, kBaudRate));
  EXPECT_FALSE(second->Active());
  first->Close();
  EXPECT_TRUE(second->Open(kSimulatorPort, kBaudRate));
}

TEST(Win32Port, AbsentPortFailsToOpen) {
  auto port = MakePort();
  EXPECT_FALSE(port->Open(kAbsentPort, kBaudRate));
  EXPECT_FALSE(port->Active());
  EXPECT_FALSE(port->SendCmd(kStatusCode));
}

TEST(Win32Port, CloseOfAClosedPortIsHarmlessAndCloseReleasesTheDevice) {
  auto port = MakePort();
  EXPECT_TRUE(port->Close());
  ASSERT_TRUE(port->Open(kSimulatorPort, kBaudRate));
  EXPECT_TRUE(port->Close());
  EXPECT_TRUE(port->Close());
  EXPECT_FALSE(port->Active());
  auto next = MakePort();
  EXPECT_TRUE(next->Open(kSimulatorPort, kBaudRate));
}

TEST(Win32Port, ReadWithNothingWaitingReturnsZeroAndLeavesTheBuffer) {
  auto port = OpenQuietPort();
  ASSERT_NE(port, nullptr);
  std::vector<uint8_t> buffer(16, kUntouched);
  EXPECT_EQ(port->BytesWaiting(), 0);
  EXPECT_EQ(port->ReadData(buffer.data(), 16), 0);
  EXPECT_EQ(buffer, std::vector<uint8_t>(16, kUntouched));
}

struct ReadCase {
  const char* name;
  int32_t count;
  int32_t expectedFirstRead;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class Win32PortRead : public ::testing::TestWithParam<ReadCase> {};

// The status reply (8 bytes) is waiting; the first read takes what the count
// allows, the rest stays queued for the next.
TEST_P(Win32PortRead, TakesOnlyWhatWaitsWithinTheSixteenBitCount) {
  const ReadCase& c = GetParam();
  auto port = OpenQuietPort();
  ASSERT_NE(port, nullptr);
  ASSERT_TRUE(port->SendCmd(kStatusCode));
  ASSERT_EQ(WaitForBytes(*port, kReplyBytes), kReplyBytes);

  std::vector<uint8_t> reply(70000, kUntouched);
  const int32_t first = port->ReadData(reply.data(), c.count);
  EXPECT_EQ(first, c.expectedFirstRead);
  EXPECT_EQ(port->BytesWaiting(), kReplyBytes - first);
  EXPECT_EQ(reply[first], kUntouched) << "a byte beyond the count was written";
  EXPECT_EQ(port->ReadData(reply.data() + first, 100), kReplyBytes - first);
  reply.resize(kReplyBytes);
  EXPECT_TRUE(IsValidReply(reply));
}

INSTANTIATE_TEST_SUITE_P(Counts, Win32PortRead,
                         ::testing::Values(ReadCase{"CountLargerThanWaiting", 100, 8},
                                           ReadCase{"CountSmallerThanWaiting", 3, 3},
                                           ReadCase{"CountZero", 0, 0},
                                           ReadCase{"CountWrapsModulo65536", 65536 + 5, 5}),
                         [](const ::testing::TestParamInfo<ReadCase>& info) {
                           return info.param.name;
                         });

// The simulator answers only a whole command frame whose check byte is right,
// so a reply proves that all four bytes, the zero check byte too, went out.
TEST(Win32Port, SendCmdFifteenPutsTheWholeFrameOnTheLine) {
  auto port = OpenQuietPort();
  ASSERT_NE(port, nullptr);
  EXPECT_TRUE(port->SendCmd(kFreeAccelResultCode));
  ASSERT_EQ(WaitForBytes(*port, kReplyBytes), kReplyBytes);
  std::vector<uint8_t> reply(kReplyBytes);
  ASSERT_EQ(port->ReadData(reply.data(), kReplyBytes), kReplyBytes);
  EXPECT_TRUE(IsValidReply(reply));
}

TEST(Win32Port, OpenKeepsParityStopBitsAndHandshakeAndSetsBaudRateAndDataBits) {
  DCB original{};
  DCB before{};
  {
    RawLine line;
    ASSERT_TRUE(line.IsOpen());
    original = line.Read();
    DCB previous = original;
    previous.BaudRate = 4800;
    previous.Parity = EVENPARITY;
    previous.StopBits = TWOSTOPBITS;
    previous.fOutxCtsFlow = TRUE;
    previous.fRtsControl = RTS_CONTROL_HANDSHAKE;
    line.Write(previous);
    // What the port holds of it: a pseudo-terminal keeps stop bits and
    // handshake but no parity, so there parity is checked as "none" kept.
    before = line.Read();
  }
  {
    auto port = MakePort();
    ASSERT_TRUE(port->Open(kSimulatorPort, kBaudRate));
  }
  RawLine line;
  ASSERT_TRUE(line.IsOpen());
  const DCB after = line.Read();
  line.Write(original);

  EXPECT_EQ(after.BaudRate, static_cast<DWORD>(kBaudRate));
  EXPECT_EQ(after.ByteSize, 8);
  EXPECT_EQ(after.Parity, before.Parity);
  EXPECT_EQ(after.StopBits, TWOSTOPBITS);
  EXPECT_EQ(after.fOutxCtsFlow, before.fOutxCtsFlow);
  EXPECT_EQ(after.fRtsControl, before.fRtsControl);
}

// Replies are binary: XON and XOFF are ordinary bytes, so a port that had
// software flow control must not keep it.
TEST(Win32Port, OpenSwitchesSoftwareFlowControlOff) {
  DCB original{};
  {
    RawLine line;
    ASSERT_TRUE(line.IsOpen());
    original = line.Read();
    DCB previous = original;
    previous.fOutX = TRUE;
    previous.fInX = TRUE;
    line.Write(previous);
  }
  {
    auto port = MakePort();
    ASSERT_TRUE(port->Open(kSimulatorPort, kBaudRate));
  }
  RawLine line;
  ASSERT_TRUE(line.IsOpen());
  const DCB after = line.Read();
  line.Write(original);
  EXPECT_FALSE(after.fOutX);
  EXPECT_FALSE(after.fInX);
}

}  // namespace
}  // namespace kestrova
