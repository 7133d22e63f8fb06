// COM number to device path on POSIX systems.
#include "link/ComDevice.h"

#include <filesystem>
#include <system_error>

#include "diagnostics/ErrorText.h"
#include "diagnostics/Log.h"

namespace kestrova {

bool EntryExists(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
  // An absent entry is the usual answer; any other failure (a folder we may
  // not look into) is told, and the entry is passed over as absent.
  if (error && status.type() != std::filesystem::file_type::not_found) {
    LogWarning(LogArea::Link, path + ": not looked at: " + ErrnoText(error.value()));
  }
  return std::filesystem::exists(status);
}

std::string ComDevicePath(const std::string& programFolder, int portNumber,
                          const EntryCheck& entryExists) {
  const std::string link = programFolder + "COM" + std::to_string(portNumber);
  if (entryExists(link)) return link;
  const std::string usb = "/dev/ttyUSB" + std::to_string(portNumber - 1);
  if (entryExists(usb)) return usb;
  return "/dev/ttyS" + std::to_string(portNumber - 1);
}

}  // namespace kestrova
