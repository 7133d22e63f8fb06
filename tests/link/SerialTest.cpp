// TSerial's own rules, checked against a recording device: what reaches the
// system, and what a closed port answers without touching it.
#include <gtest/gtest.h>

#include <vector>

#include "link/Serial.h"

namespace kestrova {
namespace {

// Checks a TSerial through a fake PortDevice that counts what reaches it. A test makes a
// DeviceLog, gives the port a RecordingDevice that refers to it, calls the port and then compares
// the port's answers with the log. The port owns the device, so the log is how a test sees the
// device's calls, even after the port is destroyed. The log must be declared before the port so
// that it outlives it.
struct DeviceLog {
  int opens = 0;
  int closes = 0;
  int queries = 0;
  std::vector<int> readCounts;
  std::vector<std::vector<uint8_t>> writes;
};

class RecordingDevice : public PortDevice {
 public:
  RecordingDevice(DeviceLog& log, int32_t waiting, bool openSucceeds = true)
      : log_(log), waiting_(waiting), openSucceeds_(openSucceeds) {}
  // An attempt is counted even when it fails; the port number and speed are ignored.
  bool Open(int32_t, int32_t) override {
    ++log_.opens;
    return openSucceeds_;
  }
  void Close() override { ++log_.closes; }
  int32_t QueryInputQueue() override {
    ++log_.queries;
    return waiting_;
  }
  int32_t Read(uint8_t* buffer, uint16_t count) override {
    log_.readCounts.push_back(count);
    // Byte i holds i modulo 256, and the caller's buffer must have room for count bytes.
    for (uint16_t i = 0; i < count; ++i) buffer[i] = static_cast<uint8_t>(i);
    return count;
  }
  int32_t Write(const uint8_t* buffer, uint16_t count) override {
    // The bytes are copied, so the log stays valid after the caller's buffer is gone.
    log_.writes.emplace_back(buffer, buffer + count);
    return count;
  }

 private:
  DeviceLog& log_;
  int32_t waiting_;
  bool openSucceeds_;
};

TEST(Serial, ClosedPortAnswersWithoutTouchingTheSystem) {
  DeviceLog log;
  TSerial port(std::make_unique<RecordingDevice>(log, 10));
  uint8_t buffer[16];
  EXPECT_EQ(port.BytesWaiting(), 0);
  EXPECT_EQ(port.ReadData(buffer, 16), 0);
  EXPECT_EQ(port.WriteData(buffer, 4), 0);
  EXPECT_FALSE(port.SendCmd(10));
  EXPECT_TRUE(port.Close());
  // None of these counts can be negative, so a zero sum means that each one is zero.
  EXPECT_EQ(log.queries + log.closes + static_cast<int>(log.readCounts.size() + log.writes.size()),
            0);
}

TEST(Serial, OpenOnOpenPortKeepsItAndCloseTwiceIsHarmless) {
  DeviceLog log;
  TSerial port(std::make_unique<RecordingDevice>(log, 0));
  EXPECT_TRUE(port.Open(3, 9600));
  // The second speed is not passed on to the device: opens stays at 1.
  EXPECT_TRUE(port.Open(3, 19200));
  EXPECT_EQ(log.opens, 1);
  EXPECT_TRUE(port.Close());
  EXPECT_TRUE(port.Close());
  EXPECT_EQ(log.closes, 1);
  EXPECT_FALSE(port.Active());
}

TEST(Serial, FailedOpenLeavesPortClosed) {
  DeviceLog log;
  TSerial port(std::make_unique<RecordingDevice>(log, 5, false));
  EXPECT_FALSE(port.Open(1, 9600));
  EXPECT_FALSE(port.Active());
  EXPECT_FALSE(port.SendCmd(10));
}

struct ReadCase {
  const char* name;
  int32_t waiting;
  int32_t count;
  int32_t expectedResult;
  std::vector<int> expectedReads;  // counts handed to the system read
};

class SerialReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SerialReadTest, ReadsOnlyWhatWaitsWithinTheSixteenBitCount) {
  const ReadCase& c = GetParam();
  DeviceLog log;
  TSerial port(std::make_unique<RecordingDevice>(log, c.waiting));
  ASSERT_TRUE(port.Open(1, 9600));
  // Larger than the largest count asked for, 65539, so the buffer covers the whole request even
  // before it is cut to sixteen bits.
  std::vector<uint8_t> buffer(70000);
  EXPECT_EQ(port.ReadData(buffer.data(), c.count), c.expectedResult);
  EXPECT_EQ(log.readCounts, c.expectedReads);
}

// 65536 + 3 keeps its low sixteen bits, 3, which is below the 20 waiting, so 3 bytes are read;
// 65536 becomes 0 and no read is issued.
INSTANTIATE_TEST_SUITE_P(Counts, SerialReadTest,
                         ::testing::Values(ReadCase{"NothingWaitingIssuesNoRead", 0, 100, 0, {}},
                                           ReadCase{"CountLargerThanWaiting", 8, 100, 8, {8}},
                                           ReadCase{"CountSmallerThanWaiting", 20, 12, 12, {12}},
                                           ReadCase{"CountZero", 20, 0, 0, {}},
                                           ReadCase{"CountWrapsModulo65536", 20, 65536 + 3, 3, {3}},
                                           ReadCase{"CountOf65536IsZero", 20, 65536, 0, {}}),
                         [](const ::testing::TestParamInfo<ReadCase>& info) {
                           return info.param.name;
                         });

TEST(Serial, SendCmdWritesTheWholeFrameIncludingAZeroCheckByte) {
  DeviceLog log;
  TSerial port(std::make_unique<RecordingDevice>(log, 0));
  ASSERT_TRUE(port.Open(1, 9600));
  EXPECT_TRUE(port.SendCmd(15));
  ASSERT_EQ(log.writes.size(), 1u);
  // 0xAA ^ 0x0F ^ 0xA5 is 0, so the frame ends in a zero byte; a length found by looking for a
  // terminator would lose it.
  EXPECT_EQ(log.writes[0], (std::vector<uint8_t>{0xAA, 0x0F, 0xA5, 0x00}));
}

TEST(Serial, WriteCountIsTakenModulo65536) {
  DeviceLog log;
  TSerial port(std::make_unique<RecordingDevice>(log, 0));
  ASSERT_TRUE(port.Open(1, 9600));
  std::vector<uint8_t> buffer(70000, 0x55);
  EXPECT_EQ(port.WriteData(buffer.data(), 65536 + 2), 2);
  ASSERT_EQ(log.writes.size(), 1u);
  EXPECT_EQ(log.writes[0].size(), 2u);
}

TEST(Serial, DestroyingAnOpenPortClosesIt) {
  DeviceLog log;
  {
    // The inner scope ends the port's life before the log is checked.
    TSerial port(std::make_unique<RecordingDevice>(log, 0));
    ASSERT_TRUE(port.Open(2, 9600));
  }
  EXPECT_EQ(log.closes, 1);
}

}  // namespace
}  // namespace kestrova
