// The wire log a service engineer asks for: --wire-log FILE on the command
// line, else the KESTROVA_WIRE_LOG environment variable.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "link/WireLog.h"

namespace kestrova {

inline constexpr char kWireLogVariable[] = "KESTROVA_WIRE_LOG";

// The file "--wire-log FILE" (or "--wire-log=FILE") names in arguments, else
// environmentValue; empty when neither names one. Every other argument is
// passed over, as the program always has.
QString WireLogPath(const QStringList& arguments, const QString& environmentValue);

// The wire log asked for, or nullptr: none was asked for, or its file cannot
// be opened, which leaves one warning line and the program runs on without it.
std::unique_ptr<WireLog> OpenRequestedWireLog(const QStringList& arguments,
                                              const QString& environmentValue);

}  // namespace kestrova
