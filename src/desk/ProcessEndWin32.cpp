// The end of the process on Windows, without the DLLs' detach code.
//
// Under Wine the process sometimes hung for good after main had returned
// (1 start and close in about 20): ExitProcess had ended every other Windows
// thread, then ran each DLL's process-detach, and libstdc++-6.dll's never
// returned, waiting (NtWaitForMultipleObjects) on a lock of the mingw-w64
// runtime that no thread left in the process would ever release: the only
// threads left were the graphics driver's own. A thread ended by ExitProcess
// while it held such a lock is the known way into this, and it is the
// runtime's, not ours to mend. A process that never ends keeps the COM port,
// and the next start finds no instrument. By the time this runs the program
// has saved its settings, written its report and spool, closed the port and
// ended its threads, so the DLLs' detach has nothing of ours left to do: the
// process is ended here, with its exit code, and the system closes every
// handle it still holds.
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
