// COM number to device path on POSIX systems.
#include "link/ComDevice.h"

#include <filesystem>
#include <system_error>

namespace kestrova {

namespace {
bool EntryExists(const std::string& path) {
  std::error_code error;
  // A link counts even when it dangles: the operator chose it, and opening it
  // then fails visibly instead of silently reaching some other device.
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}
}  // namespace

std::string ComDevicePath(const std::string& programFolder, int portNumber) {
  const std::string number = std::to_string(portNumber);
  const std::string link = programFolder + "COM" + number;
  if (EntryExists(link)) return link;
  const std::string usb = "/dev/ttyUSB" + std::to_string(portNumber - 1);
  if (EntryExists(usb)) return usb;
  return "/dev/ttyS" + std::to_string(portNumber - 1);
}

}  // namespace kestrova
