// Every category starts with info and warning lines on and debug lines off;
// the rules switch them as for any Qt program.
#include "logging/Categories.h"

namespace kestrova {

Q_LOGGING_CATEGORY(lcLink, "kestrova.link", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDialogue, "kestrova.dialogue", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDocuments, "kestrova.documents", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPrinting, "kestrova.printing", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUi, "kestrova.ui", QtInfoMsg)

const QLoggingCategory& CategoryOf(LogArea area) {
  switch (area) {
    case LogArea::Link:
      return lcLink();
    case LogArea::Dialogue:
      return lcDialogue();
  }
  return lcLink();
}

}  // namespace kestrova
