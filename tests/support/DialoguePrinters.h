// The dialogue's enumerations by their documented numbers in test messages,
// where gtest would otherwise print their bytes.
#pragma once

#include <cstdint>
#include <ostream>

#include "dialogue/DialogueState.h"

namespace kestrova {

inline std::ostream& operator<<(std::ostream& os, LinkState state) {
  return os << "LinkState " << static_cast<int32_t>(state);
}

inline std::ostream& operator<<(std::ostream& os, PendingAction action) {
  return os << "PendingAction " << static_cast<int32_t>(action);
}

inline std::ostream& operator<<(std::ostream& os, ResultKind kind) {
  return os << "ResultKind " << static_cast<int32_t>(kind);
}

}  // namespace kestrova
