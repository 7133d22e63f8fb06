// Watches an X display for the first top-level window to be mapped: the moment
// a desktop program's first window can be seen, as the X server tells it.
#pragma once

#include <chrono>
#include <optional>

struct xcb_connection_t;

namespace kestrova::bench {

class MapWatch {
 public:
  // Connects to $DISPLAY and listens for windows mapped on its root window.
  MapWatch();
  ~MapWatch();
  MapWatch(const MapWatch&) = delete;
  MapWatch& operator=(const MapWatch&) = delete;

  bool Connected() const { return connection_ != nullptr; }
  // Drops what was mapped before, so the next wait sees a new window only.
  void Forget();
  // The moment the next top-level window is mapped; empty after `timeout`.
  std::optional<std::chrono::steady_clock::time_point> WaitForMap(
      std::chrono::milliseconds timeout);

 private:
  xcb_connection_t* connection_ = nullptr;
};

}  // namespace kestrova::bench
