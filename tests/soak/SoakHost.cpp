// Counting what the program would have shown.
#include "soak/SoakHost.h"

namespace kestrova::test {

namespace {
// Sorts shown text into counters: overflow must match whole, a not-found message by its opening
// words, and an identification line by a mark anywhere in it.
const std::string kOverflow = "Буфер переполнен";
const std::string kNotFoundStart = "Устройство не обнаружено!";
const std::string kIdentificationMark = "Ветрокс";
}  // namespace

void SoakHost::ShowMessage(const std::string& text) {
  if (text == kOverflow) {
    ++overflowMessages;
  } else if (text.rfind(kNotFoundStart, 0) != 0) {
    ++otherMessages;
  }
}

void SoakHost::ShowPortLine(const std::string& text) {
  // Other port lines pass uncounted; only one bearing the mark is compared whole.
  if (text.find(kIdentificationMark) == std::string::npos) return;
  if (text != expectedIdentification) ++wrongIdentifications;
}

void SoakHost::UpdateLiveDisplay() {
  if (onLiveDisplay) onLiveDisplay();
}

}  // namespace kestrova::test
