// One ordered, time-stamped record of what the engine did to the port, the
// clock and the display, shared by the fake instrument and the recorders.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kestrova::test {

struct Event {
  int64_t ms;
  std::string what;
};

class EventLog {
 public:
  void Add(std::string what) { events.push_back({Now(), std::move(what)}); }
  int64_t Now() const { return clock ? clock() : 0; }

  // What follows the prefix, for every event that starts with it.
  std::vector<std::string> After(const std::string& prefix) const;
  // The events, without times.
  std::vector<std::string> Texts() const;
  // The time of the first event equal to what, or -1.
  int64_t TimeOf(const std::string& what) const;

  std::vector<Event> events;
  std::function<int64_t()> clock;  // ms; unset, every event is at 0
};

}  // namespace kestrova::test
