// The Windows-1251 table: every byte survives a round trip, the letters and
// signs land where the code page puts them, and the rest becomes "?".
#include <gtest/gtest.h>

#include <QStringDecoder>

#include "documents/Windows1251.h"
#include "support/TempFolder.h"

namespace kestrova {
namespace {

using namespace Qt::StringLiterals;

QByteArray AllBytes() {
  QByteArray bytes;
  for (int b = 0; b < 256; ++b) bytes.append(static_cast<char>(b));
  return bytes;
}

TEST(Windows1251, EveryByteSurvivesARoundTrip) {
  const QByteArray bytes = AllBytes();
  const QString text = DecodeWindows1251(bytes);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(EncodeWindows1251(text), bytes);
}

struct AnchorCase {
  uint8_t byte;
  char16_t character;
};

TEST(Windows1251, LettersAndSignsSitWhereTheCodePagePutsThem) {
  const AnchorCase anchors[] = {
      {0x41, u'A'}, {0xC0, u'А'},      {0xDF, u'Я'},      {0xE0, u'а'}, {0xFF, u'я'},
      {0xA8, u'Ё'}, {0xB8, u'ё'},      {0xB9, u'№'},      {0x88, u'€'}, {0x96, u'–'},
      {0xAB, u'«'}, {0xA0, u'\u00A0'}, {0x98, u'\u0098'},
  };
  for (const AnchorCase& anchor : anchors) {
    const QByteArray byte(1, static_cast<char>(anchor.byte));
    EXPECT_EQ(DecodeWindows1251(byte), QString(QChar(anchor.character))) << int(anchor.byte);
    EXPECT_EQ(EncodeWindows1251(QString(QChar(anchor.character))), byte) << int(anchor.byte);
  }
}

TEST(Windows1251, WhatTheCodePageCannotHoldBecomesOneQuestionMarkEach) {
  EXPECT_EQ(EncodeWindows1251(u"aä中😀b"_s), QByteArray("a???b"));
  EXPECT_EQ(EncodeWindows1251(QString(QChar(0xD800)) + u"x"_s), QByteArray("?x"));
}

// Cross-check against the platform's own converter where the build has one;
// 0x98, which the code page leaves undefined, is ours to decide.
TEST(Windows1251, AgreesWithThePlatformConverterOnEveryDefinedByte) {
  QStringDecoder platform("windows-1251");
  if (!platform.isValid()) GTEST_SKIP() << "no Windows-1251 converter in this Qt build";
  for (int b = 0; b < 256; ++b) {
    if (b == 0x98) continue;
    const QByteArray byte(1, static_cast<char>(b));
    EXPECT_EQ(DecodeWindows1251(byte), platform.decode(byte)) << b;
  }
}

}  // namespace
}  // namespace kestrova
