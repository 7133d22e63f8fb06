// Which device of this system stands behind port number n (COMn).
#pragma once

#include <string>

namespace kestrova {

// "<programFolder>COMn" when that entry exists (a link the operator or the
// simulator made), else /dev/ttyUSB<n-1> when it exists, else /dev/ttyS<n-1>.
std::string ComDevicePath(const std::string& programFolder, int portNumber);

}  // namespace kestrova
