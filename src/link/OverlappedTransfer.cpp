// Bounded overlapped transfers: wait on the record's own event, cancel what is
// late, and collect the outcome only after the system has released the buffer.
#include "link/OverlappedTransfer.h"

namespace kestrova {

namespace {

// Finishes a transfer the system reported as continuing in the background.
// After a cancel the result is collected with a blocking GetOverlappedResult:
// until the cancel has completed, the system may still touch the buffer.
int32_t FinishInBackground(HANDLE device, OVERLAPPED& record, std::chrono::milliseconds wait) {
  if (WaitForSingleObject(record.hEvent, static_cast<DWORD>(wait.count())) != WAIT_OBJECT_0) {
    CancelIo(device);
  }
  // Bytes moved before a cancel are reported too: they have left the queue
  // (or the buffer), so calling them lost would lose the operator's data.
  DWORD moved = 0;
  GetOverlappedResult(device, &record, &moved, TRUE);
  return static_cast<int32_t>(moved);
}

int32_t Outcome(BOOL startedOk, DWORD movedAtOnce, HANDLE device, OVERLAPPED& record,
                std::chrono::milliseconds wait) {
  if (startedOk) return static_cast<int32_t>(movedAtOnce);
  if (GetLastError() != ERROR_IO_PENDING) return 0;
  return FinishInBackground(device, record, wait);
}

}  // namespace

int32_t ReadWithin(HANDLE device, OVERLAPPED& record, uint8_t* buffer, uint16_t count,
                   std::chrono::milliseconds wait) {
  DWORD moved = 0;
  const BOOL ok = ReadFile(device, buffer, count, &moved, &record);
  return Outcome(ok, moved, device, record, wait);
}

int32_t WriteWithin(HANDLE device, OVERLAPPED& record, const uint8_t* buffer, uint16_t count,
                    std::chrono::milliseconds wait) {
  DWORD moved = 0;
  const BOOL ok = WriteFile(device, buffer, count, &moved, &record);
  return Outcome(ok, moved, device, record, wait);
}

}  // namespace kestrova
