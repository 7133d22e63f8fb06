// "Архив испытаний" on a temporary SQLite archive of four records: the filter
// by text and period, sorting in the database, a result of 100 % shown as the
// result line showed it, a record opened with its chart and report and saved
// like the live ones, CSV of the selected or all rows, the spool files set
// aside and a refused record sent again, "Проверить архив" on an intact and on
// an altered archive, and an archive that cannot be read, in the archive
// window and in "Сводка".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimeZone>
#include <chrono>
#include <memory>

#include "archivewindows/ArchiveRecordWindow.h"
#include "archivewindows/ArchiveRowsModel.h"
#include "archivewindows/ArchiveTexts.h"
#include "archivewindows/ArchiveWindow.h"
#include "archivewindows/ArchiveWindowDesk.h"
#include "archivewindows/SummaryWindow.h"
#include "display/TraceChart.h"
#include "documents/Regional.h"
#include "documents/TextFile.h"
#include "support/RunEventLoop.h"

namespace kestrova::archivewindowtest {
namespace {

using namespace std::chrono_literals;
using test::RunEventLoopUntil;

constexpr auto kArchivePatience = 20s;

struct Kept {
  const char16_t* vehicle;
  const char16_t* make;
  const char16_t* owner;
  TestKind kind;
  int day;  // of March 2024
  int opacityTenths;
  int verdict;
};

const Kept kKept[] = {
    {u"А111АА77", u"КАМАЗ", u"Иванов", TestKind::FreeAcceleration, 15, 523, 0},
    {u"В222ВВ50", u"МАЗ", u"Петров", TestKind::MaxSpeed, 16, 300, 1},
    {u"С333СС77", u"Камаз", u"Сидоров", TestKind::ZeroSetting, 17, 0, 0},
    // The densest smoke: N of 100 %, no K.
    {u"Т444ТТ99", u"ЗИЛ", u"Орлов", TestKind::FreeAcceleration, 18, 1000, 0},
};

TestRecord MakeRecord(const Kept& kept) {
  TestRecord record;
  record.kind = kept.kind;
  record.endedAt = QDateTime(QDate(2024, 3, kept.day), QTime(10, 20, 30), QTimeZone(3 * 3600));
  if (kept.kind != TestKind::ZeroSetting) {
    record.result = TestResult{kept.opacityTenths, ShownKThousandths(kept.opacityTenths),
                               kept.verdict, QStringLiteral("text")};
    for (int x = 0; x < 5; ++x) record.tracePoints.push_back({1, x, kept.opacityTenths + x});
  }
  record.instrument = {2, 15, 0x12};
  record.port = QStringLiteral("COM1");
  record.header.VehicleNumber = QString::fromUtf16(kept.vehicle);
  record.header.Make = QString::fromUtf16(kept.make);
  record.header.Owner = QString::fromUtf16(kept.owner);
  record.normsLine = QStringLiteral("K не более 1,5");
  record.programVersion = QStringLiteral("1.0.2");
  record.computer = QStringLiteral("LANE-1");
  return record;
}

class ArchiveWindowTest : public ::testing::Test {
 protected:
  ArchiveWindowTest() { PinRegionalLocale(QLocale(QLocale::Russian, QLocale::Russia)); }

  void SetUp() override {
    // The main window makes the report folder at start.
    ASSERT_TRUE(QDir(desk_.folder.Path()).mkdir(QStringLiteral("Text")));
    archive_ = &desk_.OpenArchive();
    QSignalSpy delivered(archive_, &Archive::RecordDelivered);
    for (const Kept& kept : kKept) archive_->Append(MakeRecord(kept));
    ASSERT_TRUE(RunEventLoopUntil([&] { return delivered.count() == qsizetype(std::size(kKept)); },
                                  kArchivePatience));
    window_ = std::make_unique<ArchiveWindow>(desk_.Services());
    AndWaitForRows([this] { window_->show(); });
  }

  // Does what changes the rows shown, then waits for the archive's answer.
  void AndWaitForRows(const std::function<void()>& change) {
    QSignalSpy shown(window_.get(), &ArchiveWindow::RowsShown);
    change();
    ASSERT_TRUE(RunEventLoopUntil([&] { return shown.count() > 0 && !window_->Waiting(); },
                                  kArchivePatience));
  }

  QStringList Column(RowColumn column) const {
    QStringList texts;
    for (const ArchiveRow& row : window_->Rows().Rows()) texts << ArchiveCellText(row, column);
    return texts;
  }

  template <typename T>
  T* Child(const char* name) const {
    T* child = window_->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  // A statement run on the archive's SQLite file beside the archive's own
  // connections, as the station's administrator would.
  void ExecuteOnDatabase(const QString& statement) {
    {
      QSqlDatabase db =
          QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
      db.setDatabaseName(desk_.folder.Path() + kSqliteFileName);
      ASSERT_TRUE(db.open());
      ASSERT_TRUE(QSqlQuery(db).exec(statement)) << statement.toStdString();
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("edit"));
  }

  // The message box the archive window shows once its answer is in.
  QString AwaitMessage() {
    const int before = desk_.seams.log.size();
    EXPECT_TRUE(
        RunEventLoopUntil([&] { return desk_.seams.log.size() > before; }, kArchivePatience));
    return desk_.seams.log.isEmpty() ? QString() : desk_.seams.log.last();
  }

  test::ArchiveWindowDesk desk_;
  Archive* archive_ = nullptr;
  std::unique_ptr<ArchiveWindow> window_;
};

TEST_F(ArchiveWindowTest, FilterByTextAndPeriodAndSortInTheDatabase) {
  const QStringList newestFirst{QStringLiteral("Т444ТТ99"), QStringLiteral("С333СС77"),
                                QStringLiteral("В222ВВ50"), QStringLiteral("А111АА77")};
  EXPECT_EQ(Column(RowColumn::VehicleNumber), newestFirst);
  EXPECT_EQ(Column(RowColumn::Date)[3], QStringLiteral("15.03.2024 10:20:30"));
  EXPECT_EQ(Column(RowColumn::K)[3], QStringLiteral("1,721"));
  EXPECT_EQ(Column(RowColumn::N)[3], QStringLiteral("52,3"));
  // 100 % shows the overflow mark as the result line did, never K = 0.
  EXPECT_EQ(Column(RowColumn::K)[0], QStringLiteral(">>"));
  EXPECT_EQ(Column(RowColumn::N)[0], QStringLiteral("100,0"));
  EXPECT_EQ(Column(RowColumn::Verdict),
            QStringList({QStringLiteral("действителен"), QString(), QStringLiteral("text"),
                         QStringLiteral("действителен")}));

  // Cyrillic in any case, found in the make.
  AndWaitForRows([&] { Child<QLineEdit>("FilterEdit")->setText(QStringLiteral("кАМаз")); });
  EXPECT_EQ(Column(RowColumn::VehicleNumber),
            QStringList({QStringLiteral("С333СС77"), QStringLiteral("А111АА77")}));

  AndWaitForRows([&] { Child<QLineEdit>("FilterEdit")->clear(); });
  AndWaitForRows([&] {
    Child<QDateEdit>("FromDate")->setDate(QDate(2024, 3, 16));
    Child<QDateEdit>("ToDate")->setDate(QDate(2024, 3, 16));
    Child<QCheckBox>("PeriodBox")->setChecked(true);
  });
  EXPECT_EQ(Column(RowColumn::VehicleNumber), QStringList({QStringLiteral("В222ВВ50")}));

  AndWaitForRows([&] { Child<QCheckBox>("PeriodBox")->setChecked(false); });
  QHeaderView* header = window_->Table().horizontalHeader();
  // The densest smoke first, the zero setting, which has no K, last.
  AndWaitForRows(
      [&] { header->setSortIndicator(static_cast<int>(RowColumn::K), Qt::DescendingOrder); });
  EXPECT_EQ(Column(RowColumn::K), QStringList({QStringLiteral(">>"), QStringLiteral("1,721"),
                                               QStringLiteral("0,829"), QString()}));
  AndWaitForRows(
      [&] { header->setSortIndicator(static_cast<int>(RowColumn::Owner), Qt::AscendingOrder); });
  EXPECT_EQ(Column(RowColumn::Owner),
            QStringList({QStringLiteral("Иванов"), QStringLiteral("Орлов"),
                         QStringLiteral("Петров"), QStringLiteral("Сидоров")}));
  // A click on the same heading turns the order round.
  AndWaitForRows([&] {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(3) + 5, header->height() / 2));
  });
  EXPECT_EQ(Column(RowColumn::Owner),
            QStringList({QStringLiteral("Сидоров"), QStringLiteral("Петров"),
                         QStringLiteral("Орлов"), QStringLiteral("Иванов")}));
}

TEST_F(ArchiveWindowTest, EnterOpensTheRecordWithItsChartAndReportSavedLikeTheLiveOnes) {
  QSignalSpy opened(window_.get(), &ArchiveWindow::RecordOpened);
  QTableView& table = window_->Table();
  table.setFocus();
  QTest::keyClick(&table, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(&table, Qt::Key_Return);
  ASSERT_TRUE(RunEventLoopUntil([&] { return opened.count() == 1; }, kArchivePatience));
  auto* record = qobject_cast<ArchiveRecordWindow*>(opened[0][0].value<QDialog*>());
  ASSERT_NE(record, nullptr);

  // The oldest record: the free-acceleration test, its five points in K.
  ASSERT_EQ(record->Chart().Series(0)->count(), 5);
  EXPECT_NEAR(record->Chart().Series(0)->at(4).y(), TraceValue(527, true), 1e-9);
  EXPECT_EQ(record->Chart().FootText(),
            QStringLiteral(" Ср.коэфф.ослабл. K = 1,721 м-1 , Ср.дымность N = 52,3 % "));
  const QStringList report = record->ReportLines();
  EXPECT_TRUE(report.contains(QStringLiteral("      K = 1,721 м-1 ,   Ср.дымность N = 52,3 % ")))
      << report.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(report.join(QLatin1Char('\n')).contains(QStringLiteral("K = 0,000")))
      << "the other test was not measured and shows no zero";
  EXPECT_TRUE(report.join(QLatin1Char('\n')).contains(QStringLiteral("А111АА77")));

  const QString saved = desk_.folder.Path() + QStringLiteral("Text/kept");
  desk_.seams.fileAnswers.push_back({saved, 1});
  record->findChild<QPushButton*>(QStringLiteral("SaveReportButton"))->click();
  EXPECT_EQ(ReadTextFile(saved + QStringLiteral(".txt")), std::optional<QStringList>(report));
  EXPECT_TRUE(
      desk_.seams.fileRequests.back().suggestedName.contains(QStringLiteral("_03-15_10-20")))
      << desk_.seams.fileRequests.back().suggestedName.toStdString();
  record->findChild<QPushButton*>(QStringLiteral("PrintChartButton"))->click();
  EXPECT_EQ(desk_.seams.log.last(), QStringLiteral("print dialog"));

  QTest::keyClick(record, Qt::Key_Escape);
  EXPECT_FALSE(record->isVisible());
}

TEST_F(ArchiveWindowTest, ExportTakesTheSelectedRowsOrEveryRowShown) {
  const QString all = desk_.folder.Path() + QStringLiteral("all.csv");
  desk_.seams.fileAnswers.push_back({all, 1});
  Child<QPushButton>("ExportButton")->click();
  QByteArray csv = test::ReadBytes(all);
  EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
  EXPECT_EQ(csv.count("\r\n"), 5) << "heading and four rows";
  EXPECT_TRUE(
      QString::fromUtf8(csv).contains(QStringLiteral("Т444ТТ99;ЗИЛ;Орлов;"
                                                     "Свободное ускорение;>>;100,0;")));

  window_->Table().selectRow(3);
  const QString one = desk_.folder.Path() + QStringLiteral("one");
  desk_.seams.fileAnswers.push_back({one, 1});
  Child<QPushButton>("ExportButton")->click();
  csv = test::ReadBytes(one + QStringLiteral(".csv"));
  EXPECT_EQ(csv.count("\r\n"), 2);
  EXPECT_TRUE(QString::fromUtf8(csv).contains(QStringLiteral("А111АА77;КАМАЗ;Иванов")));
  EXPECT_TRUE(csv.contains("1,721;52,3"));
}

// Spool files set aside (refused by the database or damaged) are counted
// where the operator looks for records, with the folder that keeps them.
TEST_F(ArchiveWindowTest, SpoolFilesSetAsideAreCountedWithTheirFolder) {
  QLabel* setAside = Child<QLabel>("SetAsideLabel");
  EXPECT_FALSE(setAside->isVisible());
  emit archive_->SetAsideCountChanged(2);
  EXPECT_TRUE(setAside->isVisible());
  EXPECT_TRUE(setAside->text().contains(QStringLiteral(": 2 ")));
  EXPECT_TRUE(setAside->text().contains(QDir::toNativeSeparators(archive_->SpoolFolder())));
}

// A record the station's database refuses (here a trigger of its own) is set
// aside; the button beside the count asks, naming how many, and sends it
// again only when the operator says "Да". Once what refused it is put right,
// it is delivered, and the set-aside line and the button go.
TEST_F(ArchiveWindowTest, ARefusedRecordIsSentAgainOnlyOnceTheOperatorConfirms) {
  auto* resend = Child<QPushButton>("ResendButton");
  EXPECT_TRUE(resend->isHidden());
  ExecuteOnDatabase(QStringLiteral(
      "CREATE TRIGGER refuse BEFORE INSERT ON records WHEN NEW.vehicle_number = 'REFUSED'"
      " BEGIN SELECT RAISE(ABORT, 'refused by the station'); END"));
  const Kept refused{u"REFUSED", u"ГАЗ", u"Кузнецов", TestKind::FreeAcceleration, 19, 400, 0};
  const QString id = archive_->Append(MakeRecord(refused));
  ASSERT_TRUE(RunEventLoopUntil([&] { return archive_->SetAsideCount() == 1; }, kArchivePatience));
  EXPECT_FALSE(resend->isHidden());
  EXPECT_TRUE(resend->isEnabled());

  // "Нет": nothing goes. Had the archive been asked, its answer would have
  // come before the rows read after it.
  QSignalSpy resent(archive_, &Archive::SetAsideResent);
  desk_.seams.messageAnswer = QMessageBox::No;
  resend->click();
  EXPECT_EQ(desk_.seams.log.last(),
            QStringLiteral("message: Отправить в архив снова отложенные записи: 1?"));
  AndWaitForRows([&] { window_->Refresh(); });
  EXPECT_EQ(resent.count(), 0);
  EXPECT_EQ(archive_->SetAsideCount(), 1);

  ExecuteOnDatabase(QStringLiteral("DROP TRIGGER refuse"));
  QSignalSpy delivered(archive_, &Archive::RecordDelivered);
  desk_.seams.messageAnswer = QMessageBox::Yes;
  resend->click();
  EXPECT_FALSE(resend->isEnabled()) << "until the archive says how many went";
  EXPECT_EQ(AwaitMessage(),
            QStringLiteral("message: ") + ResentMessage(1, archive_->SpoolFolder()));
  ASSERT_TRUE(RunEventLoopUntil([&] { return delivered.count() == 1; }, kArchivePatience));
  EXPECT_EQ(delivered[0][0].toString(), id);
  EXPECT_EQ(archive_->SetAsideCount(), 0);
  EXPECT_TRUE(resend->isHidden());
  EXPECT_TRUE(Child<QLabel>("SetAsideLabel")->isHidden());
  AndWaitForRows([&] { window_->Refresh(); });
  EXPECT_TRUE(Column(RowColumn::VehicleNumber).contains(QStringLiteral("REFUSED")));
}

TEST_F(ArchiveWindowTest, VerificationSaysAllIsIntactOrNamesTheAlteredRecord) {
  Child<QPushButton>("VerifyButton")->click();
  EXPECT_EQ(
      AwaitMessage(),
      QStringLiteral("message: Архив в порядке: проверено записей: 4, изменений не найдено."));

  ExecuteOnDatabase(
      QStringLiteral("UPDATE records SET owner = 'Подменён' WHERE vehicle_number = 'В222ВВ50'"));
  Child<QPushButton>("VerifyButton")->click();
  const QString message = AwaitMessage();
  EXPECT_TRUE(
      message.contains(QStringLiteral("запись № 2 от 16.03.2024 10:20:30, автомобиль "
                                      "«В222ВВ50»: содержимое изменено")))
      << message.toStdString();
}

// A server that is not there: a socket folder where nothing listens.
TEST(UnreadableArchiveTest, BothWindowsSayTheArchiveIsUnavailable) {
  test::ArchiveWindowDesk desk;
  const test::TempFolder noServer;
  ArchiveSettings settings;
  settings.engine = ArchiveEngine::PostgreSQL;
  settings.host = noServer.Path();
  desk.OpenArchive(settings);
  ArchiveWindow window(desk.Services());
  QSignalSpy rows(&window, &ArchiveWindow::RowsShown);
  window.show();
  ASSERT_TRUE(
      RunEventLoopUntil([&] { return rows.count() > 0 && !window.Waiting(); }, kArchivePatience));
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("CountLabel"))->text(),
            QStringLiteral("Архив недоступен"));
  EXPECT_EQ(window.Rows().rowCount(), 0);

  QSignalSpy opened(&window, &ArchiveWindow::SummaryOpened);
  window.findChild<QPushButton*>(QStringLiteral("SummaryButton"))->click();
  ASSERT_EQ(opened.count(), 1);
  auto* summary = qobject_cast<SummaryWindow*>(opened[0][0].value<QDialog*>());
  ASSERT_NE(summary, nullptr);
  QSignalSpy answered(summary, &SummaryWindow::SummaryShown);
  ASSERT_TRUE(RunEventLoopUntil([&] { return answered.count() > 0 && !summary->Waiting(); },
                                kArchivePatience));
  EXPECT_EQ(summary->findChild<QLabel*>(QStringLiteral("StateLabel"))->text(),
            QStringLiteral("Архив недоступен"));
  EXPECT_FALSE(summary->Document());
  EXPECT_FALSE(summary->findChild<QPushButton*>(QStringLiteral("PrintSummaryButton"))->isEnabled());
}

}  // namespace
}  // namespace kestrova::archivewindowtest
