// The running mark on Windows: a named mutex, held for the life of the
// program. The system drops it with the process, however that ends, so a
// crashed program never leaves the installer refusing for ever.
#include <QString>

#include "desk/RunningMark.h"
#include "logging/Categories.h"

// Last, so that its macros reach none of the headers above.
#include <windows.h>

namespace kestrova {

RunningMark::RunningMark() {
  handle_ = CreateMutexW(nullptr, FALSE, kRunningMarkName);
  // ERROR_ACCESS_DENIED: another user's program made it first, and it marks
  // that program; the installer sees the mark either way.
  const DWORD error = handle_ == nullptr ? GetLastError() : ERROR_SUCCESS;
  if (handle_ == nullptr && error != ERROR_ACCESS_DENIED) {
    qCWarning(lcUi) << "the running mark was not made, error" << error
                    << "; an installer would not see this program running";
  }
}

RunningMark::~RunningMark() {
  if (handle_ != nullptr) CloseHandle(handle_);
}

}  // namespace kestrova
