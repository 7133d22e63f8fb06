// Which device of this system stands behind port number n (COMn).
#pragma once

#include <functional>
#include <string>

namespace kestrova {

// Whether there is a directory entry at path.
using EntryCheck = std::function<bool(const std::string& path)>;

// The system's answer. A link counts even when it dangles: the operator chose
// it, and opening it then fails visibly instead of silently reaching some
// other device. A folder that may not be looked into counts as holding nothing.
bool EntryExists(const std::string& path);

// "<programFolder>COMn" when that entry exists (a link the operator or the
// simulator made), else /dev/ttyUSB<n-1> when it exists, else /dev/ttyS<n-1>.
// entryExists is asked about each entry in that order.
std::string ComDevicePath(const std::string& programFolder, int portNumber,
                          const EntryCheck& entryExists = EntryExists);

}  // namespace kestrova
