// The end of the process once the program has written and closed everything.
#pragma once

namespace kestrova {

// Returns the exit code for main to return, or on Windows ends the process
// here with it (see ProcessEndWin32.cpp for why). Call it only after every
// window, file, port and thread of the program is closed and ended.
int EndProcess(int exitCode);

}  // namespace kestrova
