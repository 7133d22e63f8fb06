// The end of the process on Windows, without the DLLs' detach code.
//
// Under Wine the process sometimes hung for good after main had returned:
// the runtime's exit ran each DLL's process-detach, and libstdc++-6.dll's
// never returned, waiting on a lock (NtWaitForMultipleObjects) that no thread
// left in the process would ever release. A process that never ends keeps the
// COM port, and the next start finds no instrument. By the time this runs the
// program has saved its settings, written its report and spool, closed the
// port and ended its threads, so the DLLs' detach has nothing of ours left to
// do: the process is ended here, as the system would end it, with its exit
// code, and the system closes every handle it still holds.
#include <cstdio>

#include "desk/ProcessEnd.h"

// Last, so that its macros reach none of the headers above.
#include <windows.h>

namespace kestrova {

int EndProcess(int exitCode) {
  // The C runtime's buffered output is the one thing the detach would still
  // have written out.
  std::fflush(nullptr);
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exitCode));
  return exitCode;  // Not reached: TerminateProcess does not return for the calling process.
}

}  // namespace kestrova
