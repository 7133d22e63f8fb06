/*
 * Builds the windows once, on the first call of Windows(), and hands the same pointers to later
 * calls. Unreadable spool files are written first, then the station opens its archive over the
 * same folder and the call waits until they are counted, so the archive window is created with its
 * set-aside line due. One hidden widget is the parent of the windows. ShowLaidOut works on its own
 * and takes any widget.
 */
#include "windows/ProgramDialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QTimeZone>
#include <chrono>

#include "about/About4.h"
#include "archive/Spool.h"
#include "archivewindows/ArchiveRecordWindow.h"
#include "archivewindows/ArchiveWindow.h"
#include "archivewindows/SummaryWindow.h"
#include "dialogs/Kateg.h"
#include "dialogs/Nabor1.h"
#include "dialogs/Options.h"
#include "support/RunEventLoop.h"

namespace kestrova::test {
namespace {

// Files the spool has set aside, so that the archive window shows its line on
// them and the command that sends them again.
constexpr int kSetAside = 2;

void SetFilesAside(const TempFolder& folder) {
  // Joined without a separator, so folder.Path() has to end in a slash.
  const QString spool = folder.Path() + kSpoolFolderName + QLatin1Char('/');
  ASSERT_TRUE(QDir().mkpath(spool));
  for (int i = 1; i <= kSetAside; ++i) {
    QFile file(spool + QStringLiteral("00000000000%1-set-aside.json.bad").arg(i));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a record");
  }
}

}  // namespace

void ShowLaidOut(QWidget& window) {
  window.show();
  // findChildren searches the whole tree, so it also reaches tab pages that are not in front,
  // whose layouts would otherwise wait until they are shown.
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (widget->layout()) widget->layout()->activate();
  }
}

ProgramDialogs::ProgramDialogs(const TempFolder& folder)
    : folder_(folder),
      documents_(folder.Path(), seams_, seams_),
      files_(documents_, seams_, seams_, 0, 0),
      printing_(seams_) {}

const std::vector<QWidget*>& ProgramDialogs::Windows() {
  if (!windows_.empty()) return windows_;
  parent_ = std::make_unique<QWidget>();
  SetFilesAside(folder_);
  station_ = std::make_unique<Station>(folder_.Path());
  station_->OpenArchive();
  // A timeout is recorded as a failure but does not stop the call: the windows are still built and
  // returned.
  EXPECT_TRUE(
      RunEventLoopUntil([&] { return station_->TestArchive().SetAsideCount() == kSetAside; },
                        std::chrono::seconds(20)));
  QWidget* parent = parent_.get();
  windows_.push_back(new TForm2(header_, documents_, parent));
  windows_.push_back(new TForm3(normIndex_, normsField_, documents_, parent));
  windows_.push_back(new TPagesDlg(
      station_->Settings(), seams_, seams_, seams_, [] {}, folder_.Path(), parent));
  windows_.push_back(new TAboutBox(documents_, parent));
  auto* archiveWindow = new ArchiveWindow({*station_, files_, printing_, seams_, seams_}, parent);
  archiveWindow->findChild<QCheckBox*>(QStringLiteral("PeriodBox"))->setChecked(true);
  windows_.push_back(archiveWindow);
  windows_.push_back(new SummaryWindow({*station_, files_, printing_, seams_, seams_}, {}, parent));
  StoredRecord stored;
  stored.record.kind = TestKind::FreeAcceleration;
  // The offset is fixed at three hours, so 10:20 here is 07:20 UTC whatever the time zone of the
  // machine running the test.
  stored.record.endedAt = QDateTime(QDate(2024, 3, 15), QTime(10, 20), QTimeZone(3 * 3600));
  stored.record.result = TestResult{523, ShownKThousandths(523), 0, QStringLiteral("K")};
  windows_.push_back(new ArchiveRecordWindow(stored, station_->Settings(), folder_.Path(), files_,
                                             printing_, parent));
  return windows_;
}

}  // namespace kestrova::test
