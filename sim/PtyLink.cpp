// Pseudo-terminal set-up and the symbolic link that names it.
#include "PtyLink.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace kestrova::sim {

namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Where the link at `path` points, or empty when it is not a symbolic link.
std::string LinkTarget(const std::string& path) {
  std::vector<char> target(4096);
  const ssize_t size = readlink(path.c_str(), target.data(), target.size());
  if (size <= 0) return {};
  return std::string(target.data(), static_cast<std::size_t>(size));
}

}  // namespace

PtyLink::PtyLink(std::string linkPath) : linkPath_(std::move(linkPath)) {
  master_ = UniqueFd(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (master_.Get() < 0) Fail("posix_openpt");
  if (grantpt(master_.Get()) != 0 || unlockpt(master_.Get()) != 0) Fail("grantpt/unlockpt");
  const char* name = ptsname(master_.Get());
  if (name == nullptr) Fail("ptsname");
  devicePath_ = name;
  const int flags = fcntl(master_.Get(), F_GETFL);
  if (flags < 0 || fcntl(master_.Get(), F_SETFL, flags | O_NONBLOCK) != 0) Fail("fcntl");

  device_ = UniqueFd(open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (device_.Get() < 0) Fail("open " + devicePath_);
  // Raw, as a serial line carries bytes: no echo, no line editing, no
  // translation of CR, LF or the XON/XOFF bytes that occur in frames.
  termios settings{};
  if (tcgetattr(device_.Get(), &settings) != 0) Fail("tcgetattr");
  cfmakeraw(&settings);
  cfsetspeed(&settings, B9600);
  if (tcsetattr(device_.Get(), TCSANOW, &settings) != 0) Fail("tcsetattr");

  // A stale link from an earlier run is replaced; anything else at the path
  // may be somebody's file and is left alone.
  struct stat existing {};
  if (lstat(linkPath_.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode)) {
    errno = EEXIST;
    Fail(linkPath_ + " exists and is not a symbolic link");
  }
  // Made aside and renamed over, so the path never dangles half-way.
  const std::string aside = linkPath_ + ".new-" + std::to_string(getpid());
  unlink(aside.c_str());
  if (symlink(devicePath_.c_str(), aside.c_str()) != 0) Fail("symlink " + aside);
  if (rename(aside.c_str(), linkPath_.c_str()) != 0) {
    const int error = errno;
    unlink(aside.c_str());
    errno = error;
    Fail("rename to " + linkPath_);
  }
}

PtyLink::~PtyLink() {
  // Only our own link goes: a later run may already have replaced it.
  if (LinkTarget(linkPath_) == devicePath_) unlink(linkPath_.c_str());
}

}  // namespace kestrova::sim
