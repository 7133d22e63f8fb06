// The three documents delivered beside the program: Windows-1251 text with
// CR LF line ends, help that covers every command and function key, and the
// licence that matches LICENSE.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <optional>

#include "support/BuildFolder.h"

namespace kestrova::abouttest {
namespace {

QByteArray ReadAsset(const QString& name) {
  QFile file(QString::fromStdString(test::InBuildFolder(KESTROVA_ASSETS_DIR)) + QLatin1Char('/') +
             name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return file.readAll();
}

// Windows-1251 as far as Russian text uses it. Any other byte above 0x7F is
// refused, so a file saved as UTF-8 by mistake does not pass for Russian.
std::optional<QString> DecodeWindows1251(const QByteArray& bytes) {
  QString text;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (value < 0x80) {
      text.append(QChar(value));
    } else if (value >= 0xC0) {
      text.append(QChar(0x0410 + (value - 0xC0)));  // А to я
    } else if (value == 0xA8) {
      text.append(QChar(0x0401));  // Ё
    } else if (value == 0xB8) {
      text.append(QChar(0x0451));  // ё
    } else if (value == 0xAB || value == 0xBB) {
      text.append(QChar(value));  // « »
    } else if (value == 0xB9) {
      text.append(QChar(0x2116));  // №
    } else if (value == 0x96 || value == 0x97) {
      text.append(QChar(value == 0x96 ? 0x2013 : 0x2014));  // – —
    } else {
      return std::nullopt;
    }
  }
  return text;
}

// Every line ends with CR LF, and there is no lone CR or LF.
bool HasOnlyCrLfLineEnds(const QByteArray& bytes) {
  if (!bytes.endsWith("\r\n")) return false;
  for (int i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return false;
  }
  return true;
}

class TextDocument : public testing::TestWithParam<const char*> {};

TEST_P(TextDocument, IsRussianWindows1251WithCrLf) {
  const QByteArray bytes = ReadAsset(QLatin1String(GetParam()));
  ASSERT_FALSE(bytes.isEmpty());
  EXPECT_TRUE(HasOnlyCrLfLineEnds(bytes));
  const std::optional<QString> text = DecodeWindows1251(bytes);
  ASSERT_TRUE(text.has_value());
  EXPECT_TRUE(text->contains(QStringLiteral("КЕСТРОВА")));
}

INSTANTIATE_TEST_SUITE_P(Delivered, TextDocument, testing::Values("readme.txt", "produkt.txt"));

TEST(DeliveredDocuments, HelpNamesEveryFunctionKeyAndCommand) {
  const std::optional<QString> help = DecodeWindows1251(ReadAsset(QStringLiteral("readme.txt")));
  ASSERT_TRUE(help.has_value());
  for (const char* key : {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F10", "F11", "F12"}) {
    const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QLatin1String(key)));
    EXPECT_TRUE(help->contains(word)) << key;
  }
  const char16_t* commands[] = {u"Открыть график",
                                u"Сохранить график",
                                u"Печать графика",
                                u"Открыть отчет",
                                u"Сохранить отчет",
                                u"Печать отчета",
                                u"Оформить",
                                u"Редактировать шаблон",
                                u"Редактировать нормы",
                                u"Выход",
                                u"Таблица",
                                u"График",
                                u"Отчет",
                                u"Опции",
                                u"Связь",
                                u"Своб.ускорение",
                                u"Макс.обороты",
                                u"Устан.нуля",
                                u"Стереть результ.",
                                u"Перекл.нормы",
                                u"Помощь",
                                u"О программе",
                                u"О продукции",
                                u"Лицензия",
                                u"СВ.УСК.",
                                u"МАХ.ОБ.",
                                u"УСТ. 0",
                                u"Сохранить",
                                u"Открыть",
                                u"Стереть",
                                u"Печать",
                                u"Нормы"};
  for (const char16_t* command : commands) {
    EXPECT_TRUE(help->contains(QString::fromUtf16(command)))
        << QString::fromUtf16(command).toStdString();
  }
  // How a COM number finds its device on Linux, and who may open it.
  for (const char* fact : {"/dev/ttyUSB", "/dev/ttyS", "dialout", "COM1"})
    EXPECT_TRUE(help->contains(QLatin1String(fact))) << fact;
}

TEST(DeliveredDocuments, LicenceRtfCarriesTheMitTextOfLicenseAndTheQtNotice) {
  const QByteArray rtf = ReadAsset(QStringLiteral("licence.rtf"));
  const QByteArray licence = ReadAsset(QStringLiteral("../LICENSE"));
  ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
  EXPECT_EQ(rtf.count('{'), rtf.count('}'));
  EXPECT_TRUE(licence.contains("Copyright (c) 2026 The Kestrova developers"));
  EXPECT_TRUE(licence.startsWith("MIT License"));
  for (const QByteArray& line : licence.split('\n')) {
    if (line.trimmed().isEmpty()) continue;
    EXPECT_TRUE(rtf.contains(line.trimmed())) << line.toStdString();
  }
  // The delivered program links Qt Charts, which makes it a combined work under the GPL.
  EXPECT_TRUE(rtf.contains("Qt Charts under the GNU General Public License version 3 only"));
}

}  // namespace
}  // namespace kestrova::abouttest
