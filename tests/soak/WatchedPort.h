// The real serial port, watched: every read is replayed into the frame watch,
// and each tick's first call lets the readings watch look at the state.
#pragma once

#include "dialogue/DialogueState.h"
#include "link/InstrumentPort.h"
#include "soak/FrameWatch.h"
#include "soak/ReadingsWatch.h"

namespace kestrova::test {

class WatchedPort : public InstrumentPort {
 public:
  WatchedPort(InstrumentPort& inner, FrameWatch& frames, ReadingsWatch& readings)
      : inner_(inner), frames_(frames), readings_(readings) {}

  // The state the tick works on; set once the engine exists.
  void Watch(const DialogueState& dialogue) { dialogue_ = &dialogue; }

  bool Open(int32_t portNumber, int32_t baudRate) override {
    return inner_.Open(portNumber, baudRate);
  }
  bool Close() override { return inner_.Close(); }
  // The tick's first call: the state is still as the last tick left it.
  int32_t BytesWaiting() override {
    if (dialogue_) readings_.Look(*dialogue_);
    return inner_.BytesWaiting();
  }
  int32_t ReadData(uint8_t* buffer, int32_t count) override {
    const int32_t read = inner_.ReadData(buffer, count);
    frames_.Read(buffer, read);
    return read;
  }
  bool SendCmd(uint8_t code) override { return inner_.SendCmd(code); }

 private:
  InstrumentPort& inner_;
  FrameWatch& frames_;
  ReadingsWatch& readings_;
  const DialogueState* dialogue_ = nullptr;
};

}  // namespace kestrova::test
