// A test run as operators work: F6, the result shown, then "Оформить" with the
// vehicle and the decision, then "Сохранить отчет". The archive keeps the
// record as shown and an amendment with what was confirmed: its window shows
// one test with that vehicle and decision, and "Проверить архив" finds it
// intact. The next vehicle, tested without a new header, is not archived
// under the first one's number.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <chrono>

#include "archivewindows/ArchiveRecordWindow.h"
#include "archivewindows/ArchiveRowsModel.h"
#include "archivewindows/ArchiveWindow.h"
#include "dialogue/Engine.h"
#include "support/RunEventLoop.h"
#include "windows/SeamedWindowFixture.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;
using test::RunEventLoopUntil;

// Only a fault makes a test wait this long.
constexpr auto kPatience = 20s;
constexpr int kDecisionFitRow = 1;

class OperatorHeaderTest : public test::SeamedWindowTest {
 protected:
  TForm1& Start() {
    TForm1& window = StartSeamedWindow();
    PretendConnected();
    window.Events().InstrumentIdentified(1, 2, 15, 0x12);
    delivered_ = std::make_unique<QSignalSpy>(&window.TestArchive(), &Archive::RecordDelivered);
    QObject::connect(&window, &TForm1::AmendmentHandedOver,
                     [this](const Amendment& amendment) { causes_.push_back(amendment.cause); });
    return window;
  }

  // F6, then the averaged result as the tick shows it.
  void RunFreeAccelerationTest(TForm1& window, int opacityTenths) {
    RunKey(Qt::Key_F6);
    DialogueState& d = window.engine().dialogue;
    ASSERT_EQ(d.PendingAction, PendingAction::FreeAccelTest);
    d.PendingAction = PendingAction::None;
    d.FreeAccelResult = opacityTenths;
    d.FreeAccelVerdict = 0;
    window.Events().FreeAccelResultArrived();
  }

  void ConfirmHeader(const QString& vehicleNumber) {
    RunMenuItem(QStringLiteral("Оформить"), [vehicleNumber](QDialog& dialog) {
      dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(vehicleNumber);
      dialog.findChild<QListWidget*>(QStringLiteral("ListBox1"))->setCurrentRow(kDecisionFitRow);
      dialog.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    });
  }

  void SaveReport(const QString& name) {
    seams_.fileAnswers.push_back({folder_.File(name), 0});
    RunMenuItem(QStringLiteral("Сохранить отчет"));
  }

  void WaitForDeliveries(int count) {
    ASSERT_TRUE(RunEventLoopUntil([&] { return delivered_->count() >= count; }, kPatience));
  }

  // What the archive window would show for a search, newest first.
  std::optional<ArchiveRows> Rows(TForm1& window, const QString& text) {
    std::optional<ArchiveRows> rows;
    bool answered = false;
    const QMetaObject::Connection connection =
        QObject::connect(&window.TestArchive(), &Archive::RowsReady,
                         [&](quint64, const std::optional<ArchiveRows>& answer) {
                           rows = answer;
                           answered = true;
                         });
    RowFilter filter;
    filter.text = text;
    window.TestArchive().RequestRows(filter);
    EXPECT_TRUE(RunEventLoopUntil([&] { return answered; }, kPatience));
    QObject::disconnect(connection);
    return rows;
  }

  std::unique_ptr<QSignalSpy> delivered_;
  std::vector<AmendmentCause> causes_;
};

TEST_F(OperatorHeaderTest,
       TheHeaderTypedAfterTheResultReachesTheArchiveAndTheNextVehicleIsNotItsOwn) {
  TForm1& window = Start();
  RunFreeAccelerationTest(window, 523);
  ConfirmHeader(QStringLiteral("А123АА77"));
  EXPECT_EQ(causes_, std::vector<AmendmentCause>{AmendmentCause::HeaderConfirmed});
  SaveReport(QStringLiteral("first.txt"));
  EXPECT_EQ(causes_.size(), 1u);
  // The record, the mark that its header was not confirmed when it was
  // shown, and the amendment the confirmation made; the save changed
  // nothing more.
  WaitForDeliveries(2);

  QVector<ArchiveRow> rows;
  QStringList report;
  RunMenuItem(QStringLiteral("Архив испытаний"), [&](QDialog& dialog) {
    auto& archive = static_cast<ArchiveWindow&>(dialog);
    ASSERT_TRUE(RunEventLoopUntil(
        [&] { return archive.Rows().rowCount() > 0 && !archive.Waiting(); }, kPatience));
    rows = archive.Rows().Rows();
    QSignalSpy opened(&archive, &ArchiveWindow::RecordOpened);
    archive.Table().selectRow(0);
    archive.OpenCurrentRecord();
    ASSERT_TRUE(RunEventLoopUntil([&] { return opened.count() == 1; }, kPatience));
    auto* record = static_cast<ArchiveRecordWindow*>(opened.at(0).at(0).value<QDialog*>());
    report = record->ReportLines();
    record->close();
    archive.VerifyArchive();
    ASSERT_TRUE(RunEventLoopUntil(
        [&] { return seams_.log.filter(QStringLiteral("Архив в порядке")).size() == 1; },
        kPatience));
    dialog.reject();
  });
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].vehicleNumber, QStringLiteral("А123АА77"));
  EXPECT_EQ(ArchiveCellText(rows[0], RowColumn::Decision), QStringLiteral("ГОДЕН"));
  EXPECT_FALSE(report.filter(QStringLiteral("А123АА77")).isEmpty());
  EXPECT_FALSE(report.filter(QStringLiteral("ГОДЕН")).isEmpty());
  EXPECT_EQ(seams_.log.filter(QStringLiteral("Архив в порядке")),
            QStringList{QStringLiteral("message: Архив в порядке: проверено записей: 1, поправок "
                                       "к ним: 2, изменений не найдено.")});

  // The next vehicle, with the header left as it was: its record and the
  // mark that the header is not its own.
  RunFreeAccelerationTest(window, 312);
  WaitForDeliveries(3);
  const std::optional<ArchiveRows> all = Rows(window, {});
  ASSERT_TRUE(all && all->rows.size() == 2);
  // Both tests may fall in one second: told apart by their results.
  const ArchiveRow& second = all->rows[all->rows[0].result->opacityTenths == 312 ? 0 : 1];
  EXPECT_EQ(second.result->opacityTenths, 312);
  EXPECT_EQ(second.vehicleNumber, QString());
  EXPECT_EQ(ArchiveCellText(second, RowColumn::Decision), QStringLiteral("данные не подтверждены"));
  std::optional<ArchiveRows> found = Rows(window, QStringLiteral("а123"));
  ASSERT_TRUE(found && found->rows.size() == 1) << (found ? found->rows.size() : -1);
  EXPECT_EQ(found->rows[0].result->opacityTenths, 523);

  // A report saved with that header is what the operator issued for the
  // test: the archive now says so, as the printed protocol does.
  SaveReport(QStringLiteral("second.txt"));
  EXPECT_EQ(causes_.back(), AmendmentCause::ReportSaved);
  WaitForDeliveries(4);
  found = Rows(window, QStringLiteral("а123"));
  ASSERT_TRUE(found && found->rows.size() == 2);
}

}  // namespace
}  // namespace kestrova
