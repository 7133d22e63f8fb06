// COM number to device path on POSIX systems.
#include "link/ComDevice.h"

#include <filesystem>
#include <system_error>

#include "diagnostics/ErrorText.h"
#include "diagnostics/Log.h"

namespace kestrova {

namespace {
bool EntryExists(const std::string& path) {
  std::error_code error;
  // A link counts even when it dangles: the operator chose it, and opening it
  // then fails visibly instead of silently reaching some other device.
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
  // An absent entry is the usual answer; any other failure (a folder we may
  // not look into) is told, and the entry is passed over as absent.
  if (error && status.type() != std::filesystem::file_type::not_found) {
    LogWarning(LogArea::Link, path + ": not looked at: " + ErrnoText(error.value()));
  }
  return std::filesystem::exists(status);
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
