// The program's Qt logging categories, one per part a service engineer may
// want to hear from: QT_LOGGING_RULES="kestrova.link.debug=true" and the like.
#pragma once

#include <QLoggingCategory>

#include "diagnostics/Log.h"

namespace kestrova {

Q_DECLARE_LOGGING_CATEGORY(lcLink)       // kestrova.link: the serial port
Q_DECLARE_LOGGING_CATEGORY(lcDialogue)   // kestrova.dialogue: the instrument dialogue
Q_DECLARE_LOGGING_CATEGORY(lcDocuments)  // kestrova.documents: settings, templates, reports
Q_DECLARE_LOGGING_CATEGORY(lcPrinting)   // kestrova.printing: printouts and chart pictures
Q_DECLARE_LOGGING_CATEGORY(lcUi)         // kestrova.ui: windows, dialogs, the desktop

// The category that carries the lines of an instrument-side area.
const QLoggingCategory& CategoryOf(LogArea area);

}  // namespace kestrova
