// Hands the instrument side's log lines to the Qt logging categories, so that
// QT_LOGGING_RULES and message handlers treat them like every other line.
#pragma once

namespace kestrova {

// Installs the bridge as the instrument side's sink: kestrova.link and
// kestrova.dialogue, at the line's own severity. main() calls it once.
void RouteInstrumentLogToQt();

}  // namespace kestrova
