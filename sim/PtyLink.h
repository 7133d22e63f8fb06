// The simulator's end of the line: a pseudo-terminal in raw mode whose device
// is reachable through a symbolic link, removed again when the object goes.
#pragma once

#include <string>

#include "UniqueFd.h"

namespace kestrova::sim {

class PtyLink {
 public:
  // Throws std::runtime_error when the pseudo-terminal cannot be made or the
  // link path holds something other than a symbolic link.
  explicit PtyLink(std::string linkPath);
  ~PtyLink();
  PtyLink(const PtyLink&) = delete;
  PtyLink& operator=(const PtyLink&) = delete;

  int MasterFd() const { return master_.Get(); }
  const std::string& DevicePath() const { return devicePath_; }

 private:
  UniqueFd master_;
  // Held open for the whole run so that the program can close and reopen the
  // port without the pseudo-terminal going away. Never read, never locked.
  UniqueFd device_;
  std::string devicePath_;
  std::string linkPath_;
};

}  // namespace kestrova::sim
