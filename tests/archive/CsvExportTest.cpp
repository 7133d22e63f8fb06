// The CSV export as Excel reads it: byte-order mark, ";" fields, CR LF, the
// regional decimal separator, quoting only where a field needs it.
#include <gtest/gtest.h>

#include <QTimeZone>

#include "archive/CsvExport.h"

namespace kestrova {
namespace {

const QByteArray kBom = "\xEF\xBB\xBF";
const QByteArray kHeading = "Дата;№ автомобиля;Марка;Владелец;Испытание;K, м-1;N, %;Результат\r\n";

ArchiveRow Row(const QString& vehicleNumber, const QString& owner,
               std::optional<TestResult> result) {
  ArchiveRow row;
  row.id = QStringLiteral("id");
  row.endedAt = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3), QTimeZone(3 * 3600));
  row.vehicleNumber = vehicleNumber;
  row.make = QStringLiteral("КАМАЗ");
  row.owner = owner;
  row.kind = result ? TestKind::FreeAcceleration : TestKind::ZeroSetting;
  row.result = std::move(result);
  return row;
}

struct LocaleCase {
  const char* name;
  QLocale locale;
  QByteArray line;
};

class CsvLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(CsvLocaleTest, NumbersAndDatesFollowTheLocale) {
  const QVector<ArchiveRow> rows = {
      Row(QStringLiteral("А123АА77"), QStringLiteral("Иванов"),
          TestResult{523, 1721, 0, QStringLiteral("  Результат действителен  ")})};
  EXPECT_EQ(RowsToCsv(rows, GetParam().locale), kBom + kHeading + GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, CsvLocaleTest,
    ::testing::Values(
        LocaleCase{"Russian", QLocale(QLocale::Russian, QLocale::Russia),
                   "05.03.2024 09:07:03;А123АА77;КАМАЗ;Иванов;Свободное ускорение;1,721;52,3;"
                   "Результат действителен\r\n"},
        LocaleCase{"German", QLocale(QLocale::German, QLocale::Germany),
                   "05.03.24 09:07:03;А123АА77;КАМАЗ;Иванов;Свободное ускорение;1,721;52,3;"
                   "Результат действителен\r\n"},
        LocaleCase{"English", QLocale(QLocale::English, QLocale::UnitedStates),
                   "3/5/24 09:07:03;А123АА77;КАМАЗ;Иванов;Свободное ускорение;1.721;52.3;"
                   "Результат действителен\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct QuoteCase {
  const char* name;
  QString owner;
  QByteArray field;
};

class CsvQuoteTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(CsvQuoteTest, FieldIsQuotedOnlyWhenItMustBe) {
  const QByteArray csv = RowsToCsv({Row(QStringLiteral("А1"), GetParam().owner, std::nullopt)},
                                   QLocale(QLocale::Russian, QLocale::Russia));
  EXPECT_TRUE(csv.endsWith(";КАМАЗ;" + GetParam().field + ";Установка нуля;;;\r\n")) << csv.data();
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CsvQuoteTest,
    ::testing::Values(QuoteCase{"Plain", QStringLiteral("Иванов"), "Иванов"},
                      QuoteCase{"Separator", QStringLiteral("ООО;Рога"), "\"ООО;Рога\""},
                      QuoteCase{"Quote", QStringLiteral("ООО \"Рога\""), "\"ООО \"\"Рога\"\"\""},
                      QuoteCase{"LineBreak", QStringLiteral("a\nb"), "\"a\nb\""},
                      QuoteCase{"EdgeBlank", QStringLiteral(" Иванов"), "\" Иванов\""}),
    [](const auto& info) { return std::string(info.param.name); });

// From 100 % on the result line showed the overflow mark, not a K of 0.
TEST(CsvExportTest, ResultWithoutKCarriesTheOverflowMark) {
  const QVector<ArchiveRow> rows = {Row(QStringLiteral("А123АА77"), QStringLiteral("Иванов"),
                                        TestResult{1000, std::nullopt, 0, QString()})};
  EXPECT_EQ(RowsToCsv(rows, QLocale(QLocale::Russian, QLocale::Russia)),
            kBom + kHeading +
                "05.03.2024 09:07:03;А123АА77;КАМАЗ;Иванов;Свободное ускорение;>>;100,0;\r\n");
}

TEST(CsvExportTest, NoRowsIsTheHeadingAlone) {
  EXPECT_EQ(RowsToCsv({}, QLocale(QLocale::Russian, QLocale::Russia)), kBom + kHeading);
}

}  // namespace
}  // namespace kestrova
