// Windows-1251 by our own table rather than through the platform's converters:
// the "?" for unmappable characters and the reading of 0x98 are then the same
// on every build, with or without ICU.
#include "documents/Windows1251.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kestrova {
namespace {

constexpr char kUnmappable = '?';
constexpr uint8_t kFirstUpperByte = 0x80;
// 0xC0..0xFF are the 64 basic Cyrillic letters А..я in Unicode order.
constexpr uint8_t kFirstLetterByte = 0xC0;
constexpr char16_t kFirstLetter = 0x0410;
constexpr char16_t kLastLetter = 0x044F;

// Bytes 0x80..0xBF. 0x98 is undefined in the code page and maps to the C1
// control of the same number, as the Windows converter does.
constexpr std::array<char16_t, kFirstLetterByte - kFirstUpperByte> kUpperTable = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

char EncodeCodePoint(char32_t codePoint) {
  if (codePoint < kFirstUpperByte) return static_cast<char>(codePoint);
  if (codePoint >= kFirstLetter && codePoint <= kLastLetter) {
    return static_cast<char>(kFirstLetterByte + (codePoint - kFirstLetter));
  }
  const auto found = std::find(kUpperTable.begin(), kUpperTable.end(), codePoint);
  if (found == kUpperTable.end()) return kUnmappable;
  return static_cast<char>(kFirstUpperByte + (found - kUpperTable.begin()));
}

char16_t DecodeByte(uint8_t byte) {
  if (byte < kFirstUpperByte) return byte;
  if (byte >= kFirstLetterByte)
    return static_cast<char16_t>(kFirstLetter + byte - kFirstLetterByte);
  return kUpperTable[byte - kFirstUpperByte];
}

}  // namespace

QByteArray EncodeWindows1251(QStringView text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;  // the pair is one character and yields one "?"
      bytes.append(kUnmappable);
    } else if (c.isSurrogate()) {
      bytes.append(kUnmappable);
    } else {
      bytes.append(EncodeCodePoint(c.unicode()));
    }
  }
  return bytes;
}

QString DecodeWindows1251(QByteArrayView bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    text[i] = QChar(DecodeByte(static_cast<uint8_t>(bytes[i])));
  }
  return text;
}

}  // namespace kestrova
