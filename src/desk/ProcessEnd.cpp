// Elsewhere than Windows the process ends the ordinary way, from main.
#include "desk/ProcessEnd.h"

namespace kestrova {

int EndProcess(int exitCode) { return exitCode; }

}  // namespace kestrova
