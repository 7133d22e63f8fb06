// Linux and the other POSIX systems: a package manager replaces the program's
// files under a running process safely, so there is nothing to mark.
#include "desk/RunningMark.h"

namespace kestrova {

RunningMark::RunningMark() = default;
RunningMark::~RunningMark() = default;

}  // namespace kestrova
