// The archive's diagnostics category: every error the archive swallows
// leaves one line here.
#pragma once

#include <QLoggingCategory>

namespace kestrova {

Q_DECLARE_LOGGING_CATEGORY(archiveLog)

}  // namespace kestrova
