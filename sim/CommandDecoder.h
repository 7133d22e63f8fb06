// Cuts 4-byte command frames out of the bytes the program writes, skipping
// anything that is not a command frame one byte at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrova::sim {

struct DecodedInput {
  enum class Kind { Command, Junk };
  Kind kind = Kind::Command;
  uint8_t code = 0;           // Command: the code, whether or not the instrument knows it
  std::vector<uint8_t> junk;  // Junk: a run of skipped bytes, in arrival order
};

class CommandDecoder {
 public:
  // Everything the bytes complete, in arrival order. A frame still short of
  // bytes waits for the next call; a run of junk is reported once it ends or
  // the call's bytes run out.
  std::vector<DecodedInput> Feed(const uint8_t* data, std::size_t size);

 private:
  std::vector<uint8_t> pending_;  // at most the first three bytes of a frame
};

}  // namespace kestrova::sim
