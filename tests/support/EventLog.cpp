// Filters over the event log.
#include "support/EventLog.h"

namespace kestrova::test {

// These queries scan the log from its start and leave it unchanged, so results keep the order in
// which events were added.
std::vector<std::string> EventLog::After(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const Event& e : events) {
    if (e.what.compare(0, prefix.size(), prefix) == 0)
      found.push_back(e.what.substr(prefix.size()));
  }
  return found;
}

std::vector<std::string> EventLog::Texts() const {
  std::vector<std::string> texts;
  for (const Event& e : events) texts.push_back(e.what);
  return texts;
}

int64_t EventLog::TimeOf(const std::string& what) const {
  for (const Event& e : events) {
    // Later repeats of the same text are ignored.
    if (e.what == what) return e.ms;
  }
  return -1;
}

}  // namespace kestrova::test
