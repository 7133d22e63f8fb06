// Handing a file to the application the desktop associates with it; the
// program asks the desktop, a test records what would have been opened.
#pragma once

#include <QString>

namespace kestrova {

class DesktopShell {
 public:
  virtual ~DesktopShell() = default;
  // Starts the associated application and returns at once; its outcome is
  // not examined.
  virtual void Open(const QString& fullName) = 0;
};

// The system's own hand-off: on Windows the shell's "open" verb
// (DesktopShellWin32.cpp), elsewhere Qt's desktop services, on Linux xdg-open
// started with an argument list and never through a shell, so no file name is
// ever read as a command (DesktopShell.cpp).
class SystemDesktopShell : public DesktopShell {
 public:
  void Open(const QString& fullName) override;
};

}  // namespace kestrova
