// The mark that the program runs, which the Windows installer and uninstaller
// look for before they replace or remove its files.
#pragma once

namespace kestrova {

// The name of the Windows mutex; the installer script names it too. In the
// global namespace, so that an installer elevated in another session (or
// started by another user) still sees an operator's program running.
inline constexpr const wchar_t* kRunningMarkName = L"Global\\KestrovaConsoleRunning";

// Held from construction to destruction; on other systems it marks nothing.
class RunningMark {
 public:
  RunningMark();
  ~RunningMark();
  RunningMark(const RunningMark&) = delete;
  RunningMark& operator=(const RunningMark&) = delete;

 private:
  // The mutex's handle on Windows; elsewhere nothing is held.
  [[maybe_unused]] void* handle_ = nullptr;
};

}  // namespace kestrova
