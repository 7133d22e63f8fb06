// Bounded overlapped transfers over a named pipe, where a transfer can be made
// to hang: what is late gets cancelled and its buffer is not touched afterwards.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "link/OverlappedTransfer.h"
#include "link/Win32Handle.h"

namespace kestrova {
namespace {

using std::chrono::milliseconds;

// Short enough to keep the suite quick; the device itself uses kTransferWait.
constexpr milliseconds kShortWait{50};
constexpr milliseconds kAmpleWait{2000};
constexpr DWORD kPipeBufferBytes = 64;
constexpr uint8_t kUntouched = 0xEE;

class OverlappedPipe : public ::testing::Test {
 protected:
  void SetUp() override {
    static int serial = 0;
    const std::wstring name = L"\\\\.\\pipe\\kestrova-transfer-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++serial);
    near_ = UniqueHandle(CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                          PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1,
                                          kPipeBufferBytes, kPipeBufferBytes, 0, nullptr));
    ASSERT_TRUE(near_);
    far_ = UniqueHandle(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(far_);
    event_ = UniqueHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    ASSERT_TRUE(event_);
    record_.hEvent = event_.Get();
  }

  void SendFromFarEnd(const std::vector<uint8_t>& bytes) {
    DWORD put = 0;
    ASSERT_TRUE(
        WriteFile(far_.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr));
    ASSERT_EQ(put, bytes.size());
  }

  std::vector<uint8_t> TakeAtFarEnd() {
    DWORD available = 0;
    EXPECT_TRUE(PeekNamedPipe(far_.Get(), nullptr, 0, nullptr, &available, nullptr));
    std::vector<uint8_t> bytes(available);
    DWORD got = 0;
    if (available > 0) {
      EXPECT_TRUE(ReadFile(far_.Get(), bytes.data(), available, &got, nullptr));
    }
    bytes.resize(got);
    return bytes;
  }

  UniqueHandle near_;
  UniqueHandle far_;
  UniqueHandle event_;
  OVERLAPPED record_{};
};

TEST_F(OverlappedPipe, ReadReturnsTheBytesThatArrived) {
  const std::vector<uint8_t> sent{0xAA, 1, 2, 3, 4};
  SendFromFarEnd(sent);
  std::vector<uint8_t> buffer(sent.size());
  ASSERT_EQ(ReadWithin(near_.Get(), record_, buffer.data(), 5, kAmpleWait), 5);
  EXPECT_EQ(buffer, sent);
}

TEST_F(OverlappedPipe, LateReadIsCancelledAndLeavesTheBufferAndTheBytesAlone) {
  std::vector<uint8_t> buffer(8, kUntouched);
  EXPECT_EQ(ReadWithin(near_.Get(), record_, buffer.data(), 8, kShortWait), 0);

  // A read left running would take these bytes into the old buffer.
  const std::vector<uint8_t> sent{0xAA, 9, 8, 7, 6, 5, 0xA5, 0x00};
  SendFromFarEnd(sent);
  std::vector<uint8_t> next(8);
  EXPECT_EQ(ReadWithin(near_.Get(), record_, next.data(), 8, kAmpleWait), 8);
  EXPECT_EQ(next, sent);
  EXPECT_EQ(buffer, std::vector<uint8_t>(8, kUntouched));
}

TEST_F(OverlappedPipe, LateWriteIsCancelledAndReportsOnlyWhatLeft) {
  // Far more than the pipe holds, and nobody reads: the write must hang.
  std::vector<uint8_t> buffer(16 * kPipeBufferBytes, 0x5A);
  const int32_t reported = WriteWithin(near_.Get(), record_, buffer.data(),
                                       static_cast<uint16_t>(buffer.size()), kShortWait);
  EXPECT_LT(reported, static_cast<int32_t>(buffer.size()));

  // The caller may reuse its buffer now: nothing of the new content may leave.
  std::fill(buffer.begin(), buffer.end(), kUntouched);
  const std::vector<uint8_t> arrived = TakeAtFarEnd();
  EXPECT_EQ(static_cast<int32_t>(arrived.size()), reported);
  EXPECT_EQ(arrived, std::vector<uint8_t>(arrived.size(), 0x5A));
}

TEST_F(OverlappedPipe, ErrorOtherThanBackgroundContinuationGivesZero) {
  far_.Reset();  // a broken pipe fails at once, it does not go to the background
  uint8_t buffer[4] = {};
  EXPECT_EQ(ReadWithin(near_.Get(), record_, buffer, 4, kAmpleWait), 0);
  EXPECT_EQ(WriteWithin(near_.Get(), record_, buffer, 4, kAmpleWait), 0);
}

}  // namespace
}  // namespace kestrova
