// The CSV export as Excel reads it: byte-order mark, ";" fields, CR LF, the
// regional decimal separator, quoting only where a field needs it, and no
// typed field that a spreadsheet would run as a formula.
#include <gtest/gtest.h>

#include <QTimeZone>

#include "archive/CsvExport.h"

namespace kestrova {
namespace {

const QByteArray kBom = "\xEF\xBB\xBF";
const QByteArray kHeading =
    "Дата;№ автомобиля;Марка;Владелец;Испытание;K, м-1;N, %;Результат;Решение\r\n";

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
  row.decision = QStringLiteral("ГОДЕН");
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
          TestResult{523, 1721, 0, QStringLiteral("K = 1,721 м-1 ,   Ср.дымность N = 52,3 % ")})};
  EXPECT_EQ(RowsToCsv(rows, GetParam().locale), kBom + kHeading + GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, CsvLocaleTest,
    ::testing::Values(
        LocaleCase{"Russian", QLocale(QLocale::Russian, QLocale::Russia),
                   "05.03.2024 09:07:03;А123АА77;КАМАЗ;Иванов;Свободное ускорение;1,721;52,3;"
                   "действителен;ГОДЕН\r\n"},
        LocaleCase{"German", QLocale(QLocale::German, QLocale::Germany),
                   "05.03.24 09:07:03;А123АА77;КАМАЗ;Иванов;Свободное ускорение;1,721;52,3;"
                   "действителен;ГОДЕН\r\n"},
        LocaleCase{"English", QLocale(QLocale::English, QLocale::UnitedStates),
                   "3/5/24 09:07:03;А123АА77;КАМАЗ;Иванов;Свободное ускорение;1.721;52.3;"
                   "действителен;ГОДЕН\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct QuoteCase {
  const char* name;
  QString owner;
  QByteArray field;
};

class CsvQuoteTest : public ::testing::TestWithParam<QuoteCase> {};

// Each typed field the same way: the owner here, the vehicle number and the
// make beside it.
TEST_P(CsvQuoteTest, FieldIsQuotedOnlyWhenItMustBe) {
  ArchiveRow row = Row(GetParam().owner, GetParam().owner, std::nullopt);
  row.make = GetParam().owner;
  const QByteArray csv = RowsToCsv({row}, QLocale(QLocale::Russian, QLocale::Russia));
  const QByteArray field = GetParam().field;
  EXPECT_TRUE(csv.endsWith(";" + field + ";" + field + ";" + field + ";Установка нуля;;;;\r\n"))
      << csv.data();
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CsvQuoteTest,
    ::testing::Values(QuoteCase{"Plain", QStringLiteral("Иванов"), "Иванов"},
                      QuoteCase{"Separator", QStringLiteral("ООО;Рога"), "\"ООО;Рога\""},
                      QuoteCase{"Quote", QStringLiteral("ООО \"Рога\""), "\"ООО \"\"Рога\"\"\""},
                      QuoteCase{"LineBreak", QStringLiteral("a\nb"), "\"a\nb\""},
                      QuoteCase{"EdgeBlank", QStringLiteral(" Иванов"), "\" Иванов\""},
                      // What a spreadsheet would run as a formula stays text.
                      QuoteCase{"Formula", QStringLiteral("=HYPERLINK(\"x\")"),
                                "\"'=HYPERLINK(\"\"x\"\")\""},
                      QuoteCase{"Plus", QStringLiteral("+7 900"), "'+7 900"},
                      QuoteCase{"Minus", QStringLiteral("-1+1"), "'-1+1"},
                      QuoteCase{"At", QStringLiteral("@SUM(A1)"), "'@SUM(A1)"},
                      QuoteCase{"Tab", QStringLiteral("\t=1"), "'\t=1"},
                      QuoteCase{"CarriageReturn", QStringLiteral("\r=1"), "\"'\r=1\""},
                      QuoteCase{"FormulaSignInside", QStringLiteral("Иванов=1"), "Иванов=1"}),
    [](const auto& info) { return std::string(info.param.name); });

// From 100 % on the result line showed the overflow mark, not a K of 0.
TEST(CsvExportTest, ResultWithoutKCarriesTheOverflowMark) {
  const QVector<ArchiveRow> rows = {Row(QStringLiteral("А123АА77"), QStringLiteral("Иванов"),
                                        TestResult{1000, std::nullopt, 0, QString()})};
  EXPECT_EQ(RowsToCsv(rows, QLocale(QLocale::Russian, QLocale::Russia)),
            kBom + kHeading +
                "05.03.2024 09:07:03;А123АА77;КАМАЗ;Иванов;Свободное ускорение;>>;100,0;"
                "действителен;ГОДЕН\r\n");
}

// The result column says what the archive window's does: a valid result in a
// word, a rejection by its text, a verdict without a text by its number.
TEST(CsvExportTest, ResultColumnIsTheVerdictAsTheWindowShowsIt) {
  const QVector<ArchiveRow> rows = {
      Row(QStringLiteral("1"), QString(), TestResult{523, 1721, 0, QStringLiteral("K = 1,721")}),
      Row(QStringLiteral("2"), QString(),
          TestResult{523, 1721, 2, QStringLiteral("  Результат недействителен,превышение зоны  ")}),
      Row(QStringLiteral("3"), QString(), TestResult{523, 1721, 7, QString()})};
  const QList<QByteArray> lines =
      RowsToCsv(rows, QLocale(QLocale::Russian, QLocale::Russia)).split('\n');
  ASSERT_EQ(lines.size(), 5);
  EXPECT_TRUE(lines[1].endsWith(";действителен;ГОДЕН\r"));
  EXPECT_TRUE(lines[2].endsWith(";Результат недействителен,превышение зоны;ГОДЕН\r"));
  EXPECT_TRUE(lines[3].endsWith(";код 7;ГОДЕН\r"));
}

// The decision comes last, after the columns of files written before it was
// there; a header nobody confirmed for the test says so, not the decision it
// carried over.
TEST(CsvExportTest, DecisionColumnSaysWhenTheHeaderWasNotConfirmed) {
  QVector<ArchiveRow> rows = {
      Row(QStringLiteral("1"), QString(), TestResult{523, 1721, 0, QString()}),
      Row(QStringLiteral("2"), QString(), TestResult{523, 1721, 0, QString()})};
  rows[0].decision = QStringLiteral("=НЕ ГОДЕН");
  rows[1].headerCarriedOver = true;
  const QList<QByteArray> lines =
      RowsToCsv(rows, QLocale(QLocale::Russian, QLocale::Russia)).split('\n');
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[1].endsWith(";'=НЕ ГОДЕН\r")) << lines[1].data();
  EXPECT_TRUE(lines[2].endsWith(";данные не подтверждены\r")) << lines[2].data();
}

TEST(CsvExportTest, NoRowsIsTheHeadingAlone) {
  EXPECT_EQ(RowsToCsv({}, QLocale(QLocale::Russian, QLocale::Russia)), kBom + kHeading);
}

}  // namespace
}  // namespace kestrova
