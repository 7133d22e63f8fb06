// The Windows-1251 code page of the program's files: text inside the program is
// Unicode, and these two functions are the only place where it meets the bytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kestrova {

// Every character the code page cannot hold becomes one "?", a character
// outside the basic plane (a surrogate pair) included.
QByteArray EncodeWindows1251(QStringView text);

// Byte 0x98, which the code page leaves undefined, reads as U+0098 and is
// written back as 0x98, so a file passes through the program unchanged.
QString DecodeWindows1251(QByteArrayView bytes);

}  // namespace kestrova
