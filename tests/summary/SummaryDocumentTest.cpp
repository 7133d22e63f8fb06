// The summary of the fixture archive as the station keeps it: the CSV file in
// the archive's conventions with every figure worked out by hand, and the
// printed pages read back by poppler's pdftotext, as a reader of the PDF
// would see them, holding the heading, the figures and each lane's anchor.
#include <gtest/gtest.h>

#include "archive/ArchiveFixtures.h"
#include "archive/Schema.h"
#include "archive/SummaryFixture.h"
#include "documents/Regional.h"
#include "summary/SummaryDocument.h"
#include "summary/SummaryPage.h"
#include "support/PdfText.h"

namespace kestrova {
namespace {

class SummaryDocumentTest : public ::testing::Test {
 protected:
  SummaryDocumentTest() { PinRegionalLocale(QLocale(QLocale::Russian, QLocale::Russia)); }

  void SetUp() override {
    ASSERT_TRUE(database_.Problem().isEmpty()) << database_.Problem().toStdString();
    connection_ = database_.Connect();
    ASSERT_TRUE(connection_ && MigrateSchema(*connection_));
    ASSERT_TRUE(test::DeliverSummaryFixture(*connection_));
    const std::optional<StationSummary> summary = QuerySummary(connection_->Database(), {});
    ASSERT_TRUE(summary);
    document_.summary = *summary;
    document_.normsLine = QStringLiteral("    по ГОСТ без наддува:   2,5  м-1");
    document_.made = QDateTime(QDate(2024, 3, 4), QTime(9, 5, 7));
  }

  // The hash of the lane's newest record, straight from the table.
  QString NewestHash(const char* lane) const {
    const QList<QStringList> rows = database_.Rows(
        QStringLiteral("SELECT hash FROM records WHERE computer = '%1' ORDER BY sequence DESC")
            .arg(QLatin1String(lane)));
    return rows.isEmpty() ? QString() : rows.first().first();
  }

  test::ArchiveDatabase database_{ArchiveEngine::SQLite};
  std::unique_ptr<ArchiveConnection> connection_;
  SummaryDocument document_;
};

TEST_F(SummaryDocumentTest, CsvHoldsTheHeadingAndEveryFigureInTheArchivesConventions) {
  document_.selection.text = QStringLiteral("=cmd");
  const QByteArray csv = SummaryCsv(document_);
  ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
  const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
  EXPECT_FALSE(QString::fromUtf8(csv.mid(3)).remove(QStringLiteral("\r\n")).contains(u'\n'));
  EXPECT_EQ(lines.mid(0, 6), QStringList({"Сводка испытаний", "Период;весь архив",
                                          // A typed search that a spreadsheet would run stays text.
                                          "Поиск;'=cmd", "Линии;все (LANE-1, LANE-2)",
                                          "Норма;по ГОСТ без наддува:   2,5  м-1",
                                          "Составлена;04.03.2024 09:05:07"}));
  const QStringList expected[] = {
      {"Испытания: результат",
       "с;по;действителен;Результат недействителен,убывающая последовательность;"
       "Результат недействителен,превышение зоны;Установка нуля;Всего",
       "01.03.2024;01.03.2024;2;0;0;1;3", "02.03.2024;02.03.2024;1;1;1;0;3",
       "03.03.2024;03.03.2024;1;0;1;0;2"},
      {"Испытания: решение", "с;по;ГОДЕН;НЕ ГОДЕН;НА ДОРАБОТКУ;без решения;Установка нуля;Всего",
       "01.03.2024;01.03.2024;1;1;0;0;1;3", "02.03.2024;02.03.2024;0;1;1;1;0;3",
       "03.03.2024;03.03.2024;1;1;0;0;0;2"},
      {"Марки", "Марка;Испытаний;НЕ ГОДЕН, %;Медиана K, м-1", "КАМАЗ;3;33,3;1,299",
       "ГАЗ;2;50,0;0,125", "МАЗ;2;50,0;>>"},
      {"Линии", "Линия;Испытаний;НЕ ГОДЕН, %;Медиана K, м-1", "LANE-1;4;50,0;1,299",
       "LANE-2;3;33,3;0,150"},
      {"Последние записи линий", "Линия;Запись №;Хэш", "LANE-1;5;" + NewestHash("LANE-1"),
       "LANE-2;3;" + NewestHash("LANE-2")},
  };
  for (const QStringList& table : expected) {
    const int at = lines.indexOf(table.first());
    ASSERT_GT(at, 0) << table.first().toStdString();
    EXPECT_EQ(lines.mid(at, table.size()), table);
  }
  // The K steps of 0,1 m-1, every one of them, and the results of 100 % apart.
  const int k = lines.indexOf(QStringLiteral("Распределение K (свободное ускорение)"));
  ASSERT_GT(k, 0);
  EXPECT_EQ(lines[k + 1], QStringLiteral("K, м-1 от;K, м-1 до;Испытаний"));
  EXPECT_EQ(lines[k + 2], QStringLiteral("0,0;0,1;0"));
  EXPECT_EQ(lines[k + 3], QStringLiteral("0,1;0,2;2"));
  EXPECT_EQ(lines[k + 14], QStringLiteral("1,2;1,3;2"));
  EXPECT_EQ(lines[k + 27], QStringLiteral("2,5;2,6;1"));
  EXPECT_EQ(lines[k + 28], QStringLiteral(">>;;1"));
}

TEST_F(SummaryDocumentTest, OneLaneChosenAnchorsOnlyThatLane) {
  document_.selection.lane = QStringLiteral("LANE-2");
  const QString csv = QString::fromUtf8(SummaryCsv(document_));
  EXPECT_TRUE(csv.contains(QStringLiteral("Линии;LANE-2\r\n")));
  EXPECT_TRUE(csv.contains(QStringLiteral("LANE-2;3;") + NewestHash("LANE-2")));
  EXPECT_FALSE(csv.contains(NewestHash("LANE-1")));
}

TEST_F(SummaryDocumentTest, ThePrintedPagesHoldTheHeadingTheFiguresAndTheAnchors) {
  if (!test::HasPdfToText()) GTEST_SKIP() << test::kNeedsPdfToText;
  const QByteArray pdf = SummaryPdf(document_);
  ASSERT_TRUE(pdf.startsWith("%PDF"));
  // What a reader of the PDF sees, through poppler rather than our own reader.
  const QString text = test::PdfText(pdf, database_.Folder().Path());
  ASSERT_FALSE(text.isEmpty());
  const QStringList wanted = {"Сводка испытаний", "Период: весь архив", "Поиск: нет",
                              "Линии: все (LANE-1, LANE-2)",
                              "Норма: по ГОСТ без наддува:", "Составлена: 04.03.2024 09:05:07",
                              // The charts' titles and axes, as text rather than a picture.
                              "Испытания: результат", "Испытания: решение", "Медиана K по линиям",
                              "K, м-1", "Результат недействителен,превышение зоны",
                              // The tables' figures.
                              "КАМАЗ", "33,3", "1,299", "0,125", "0,150", "Последние записи линий",
                              NewestHash("LANE-1"), NewestHash("LANE-2")};
  for (const QString& piece : wanted) {
    EXPECT_TRUE(text.contains(piece)) << piece.toStdString();
  }
  // Four charts and six tables take more than one page, each A4 portrait.
  EXPECT_GE(text.count(QLatin1Char('\f')), 2);
}

}  // namespace
}  // namespace kestrova
