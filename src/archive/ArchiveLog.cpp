/*
 * Defines the category the header declares, under the name that logging rules select.
 */
#include "archive/ArchiveLog.h"

namespace kestrova {

Q_LOGGING_CATEGORY(archiveLog, "kestrova.archive")

}  // namespace kestrova
