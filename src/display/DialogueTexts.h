// The operator's sentences for what the dialogue reports: the port line, the
// identification, the scan given up (and a port refused for lack of rights),
// the lost link and the receive overflow.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace kestrova {

// Label1 after the scan has tried to open COM<portNumber>.
QString PortLine(int32_t portNumber, bool opened);

// Label1 once the instrument on COM<portNumber> has identified itself, with
// b3, b4 and the version b5 of its reply, every number in decimal.
QString IdentificationLine(int32_t portNumber, uint8_t b3, uint8_t b4, uint8_t b5);

// The message box of a scan that has given up.
QString NotFoundMessage();

// The status line of a scan that has given up where the system refused this
// user the devices named (Linux: not in the group dialout).
QString PortsDeniedText(const QStringList& devices);

// Label2, in red, once the instrument has fallen silent.
QString LinkLostText();

// The message box for each byte the full receive ring has dropped.
QString OverflowMessage();

}  // namespace kestrova
