// Ownership of one Win32 kernel handle (device, event): closed exactly once,
// when its owner lets go of it. Windows builds only.
#pragma once

#include <windows.h>

#include <utility>

namespace kestrova {

class UniqueHandle {
 public:
  UniqueHandle() = default;
  // Takes both failure values the API uses: CreateFile answers
  // INVALID_HANDLE_VALUE, CreateEvent answers nullptr.
  explicit UniqueHandle(HANDLE handle)
      : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~UniqueHandle() { Reset(); }
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  HANDLE Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void Reset() {
    if (handle_ != nullptr) CloseHandle(std::exchange(handle_, nullptr));
  }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace kestrova
