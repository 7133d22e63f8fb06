// The dialogue fixture's helpers.
#include "support/DialogueFixture.h"

namespace kestrova::test {

// Connects the recorder and the clock to the engine, so that a test can set up polling and then
// step it by hand, reading each tick's effects from the shared log.
DialogueFixture::DialogueFixture() {
  events.Watch(engine.dialogue);
  clock.Drive(engine);
}

void DialogueFixture::StartPolling() {
  port.presentPorts = {1};
  port.instrumentPort = 1;
  port.Open(1, 9600);
  d.LinkState = LinkState::Polling;
  // Drops the "open COM1 ok" just logged.
  log.events.clear();
}

TickRecord DialogueFixture::Tick() {
  const size_t from = log.events.size();
  engine.poll.Timer2Timer();
  TickRecord record;
  const std::string send = "send ";
  for (size_t i = from; i < log.events.size(); ++i) {
    const std::string& what = log.events[i].what;
    if (what.compare(0, send.size(), send) == 0) {
      // "send 16" becomes the number 16.
      record.sent.push_back(std::stoi(what.substr(send.size())));
    } else {
      record.events.push_back(what);
    }
  }
  return record;
}

}  // namespace kestrova::test
