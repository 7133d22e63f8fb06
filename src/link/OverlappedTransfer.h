// One read or write on a handle opened for overlapped transfers, finished
// inside the call: a transfer still running after the wait is cancelled.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>

namespace kestrova {

// Each returns the bytes the system actually moved, 0 on error. The record's
// event must be auto-reset and belong to this direction alone. A transfer
// that goes to the background is waited for at most `wait`; one unfinished by
// then is cancelled, and the call returns only once the system has let go of
// the buffer, so the caller may reuse or free it at once.
int32_t ReadWithin(HANDLE device, OVERLAPPED& record, uint8_t* buffer, uint16_t count,
                   std::chrono::milliseconds wait);
int32_t WriteWithin(HANDLE device, OVERLAPPED& record, const uint8_t* buffer, uint16_t count,
                    std::chrono::milliseconds wait);

}  // namespace kestrova
