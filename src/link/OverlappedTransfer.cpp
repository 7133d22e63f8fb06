// Bounded overlapped transfers: wait on the record's own event, cancel what is
// late, and collect the outcome only after the system has released the buffer.
#include "link/OverlappedTransfer.h"

#include <string>

#include "diagnostics/ErrorText.h"
#include "diagnostics/Log.h"

namespace kestrova {

namespace {

void LogFailure(const char* transfer, const char* step, DWORD error) {
  LogWarning(LogArea::Link, std::string(transfer) + ": " + step + ": " + Win32ErrorText(error));
}

// Finishes a transfer the system reported as continuing in the background.
// After a cancel the result is collected with a blocking GetOverlappedResult:
// until the cancel has completed, the system may still touch the buffer.
int32_t FinishInBackground(HANDLE device, OVERLAPPED& record, std::chrono::milliseconds wait,
                           const char* transfer) {
  const bool late =
      WaitForSingleObject(record.hEvent, static_cast<DWORD>(wait.count())) != WAIT_OBJECT_0;
  if (late) CancelIo(device);
  // Bytes moved before a cancel are reported too: they have left the queue
  // (or the buffer), so calling them lost would lose the operator's data.
  DWORD moved = 0;
  // A cancelled transfer ends in ERROR_OPERATION_ABORTED: the timeout's own
  // line below says more than that code would.
  if (!GetOverlappedResult(device, &record, &moved, TRUE) && !late) {
    LogFailure(transfer, "finishing", GetLastError());
  }
  if (late) {
    LogWarning(LogArea::Link, std::string(transfer) + ": timed out after " +
                                  std::to_string(wait.count()) + " ms, " + std::to_string(moved) +
                                  " bytes moved");
  }
  return static_cast<int32_t>(moved);
}

int32_t Outcome(BOOL startedOk, DWORD movedAtOnce, HANDLE device, OVERLAPPED& record,
                std::chrono::milliseconds wait, const char* transfer) {
  if (startedOk) return static_cast<int32_t>(movedAtOnce);
  const DWORD error = GetLastError();
  if (error != ERROR_IO_PENDING) {
    LogFailure(transfer, "starting", error);
    return 0;
  }
  return FinishInBackground(device, record, wait, transfer);
}

}  // namespace

int32_t ReadWithin(HANDLE device, OVERLAPPED& record, uint8_t* buffer, uint16_t count,
                   std::chrono::milliseconds wait) {
  DWORD moved = 0;
  const BOOL ok = ReadFile(device, buffer, count, &moved, &record);
  return Outcome(ok, moved, device, record, wait, "reading from the port");
}

int32_t WriteWithin(HANDLE device, OVERLAPPED& record, const uint8_t* buffer, uint16_t count,
                    std::chrono::milliseconds wait) {
  DWORD moved = 0;
  const BOOL ok = WriteFile(device, buffer, count, &moved, &record);
  return Outcome(ok, moved, device, record, wait, "writing to the port");
}

}  // namespace kestrova
