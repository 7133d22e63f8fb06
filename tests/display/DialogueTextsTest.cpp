// The operator's sentences for the dialogue's events, byte for byte.
#include <gtest/gtest.h>

#include "display/DialogueTexts.h"

namespace kestrova {
namespace {

// The text is produced by the call under test while the parameter list is evaluated, before the
// test body runs; the name only labels the case in the test output.
struct TextCase {
  const char* name;
  QString text;
  const char* expected;
};

class DialogueTextsTest : public ::testing::TestWithParam<TextCase> {};

// Both sides are compared as QStrings, so spacing counts: the two spaces after "Порт:" and the
// absent space after the comma in "кабель,включите" are part of what is expected.
TEST_P(DialogueTextsTest, SaysItExactlySo) {
  EXPECT_EQ(GetParam().text, QString::fromUtf8(GetParam().expected));
}

// The lambda turns the name into the test's suffix, so names must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Texts, DialogueTextsTest,
    ::testing::Values(
        TextCase{"PortOpened", PortLine(3, true), "Порт:  COM3"},
        TextCase{"PortNotOpened", PortLine(3, false), "Не подключен"},
        // b5 = 0x12: version 1.2, from its two hexadecimal digits.
        TextCase{"Identified", IdentificationLine(3, 2, 15, 0x12),
                 "Порт:  COM3  Ветрокс Д 2 - 15 верс: 1.2"},
        TextCase{"IdentifiedNumbersWithoutLeadingZeros", IdentificationLine(8, 0, 255, 0xFF),
                 "Порт:  COM8  Ветрокс Д 0 - 255 верс: 15.15"},
        TextCase{"NotFound", NotFoundMessage(),
                 "Устройство не обнаружено! Присоедините кабель,включите устройство и нажмите "
                 "кнопку \"Связь\""},
        TextCase{"LinkLost", LinkLostText(), "СВЯЗЬ ПРЕРВАНА."},
        TextCase{"Overflow", OverflowMessage(), "Буфер переполнен"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova
