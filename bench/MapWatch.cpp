// The X side of the start-up figure: SubstructureNotify on the root window
// reports every top-level window the moment the server maps it.
#include "MapWatch.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace kestrova::bench {

namespace {

using Clock = std::chrono::steady_clock;

// The low seven bits name the event; the top bit marks one sent by a client.
constexpr uint8_t kEventTypeMask = 0x7F;

}  // namespace

MapWatch::MapWatch() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection);
  connection_ = connection;
}

MapWatch::~MapWatch() {
  if (connection_) xcb_disconnect(connection_);
}

void MapWatch::Forget() {
  if (!connection_) return;
  // A round trip: every event the server sent before it has arrived.
  free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) free(event);
}

std::optional<Clock::time_point> MapWatch::WaitForMap(std::chrono::milliseconds timeout) {
  if (!connection_) return std::nullopt;
  const Clock::time_point deadline = Clock::now() + timeout;
  pollfd watched{xcb_get_file_descriptor(connection_), POLLIN, 0};
  while (true) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      const bool mapped = (event->response_type & kEventTypeMask) == XCB_MAP_NOTIFY;
      free(event);
      if (mapped) return Clock::now();
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    if (poll(&watched, 1, static_cast<int>(left.count())) < 0) return std::nullopt;
  }
}

}  // namespace kestrova::bench
