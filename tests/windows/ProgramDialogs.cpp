#include "windows/ProgramDialogs.h"

#include <QCheckBox>
#include <QLayout>
#include <QTimeZone>

#include "about/About4.h"
#include "archivewindows/ArchiveRecordWindow.h"
#include "archivewindows/ArchiveWindow.h"
#include "archivewindows/SummaryWindow.h"
#include "dialogs/Kateg.h"
#include "dialogs/Nabor1.h"
#include "dialogs/Options.h"

namespace kestrova::test {

void ShowLaidOut(QWidget& window) {
  window.show();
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
  station_ = std::make_unique<Station>(folder_.Path());
  station_->OpenArchive();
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
  stored.record.endedAt = QDateTime(QDate(2024, 3, 15), QTime(10, 20), QTimeZone(3 * 3600));
  stored.record.result = TestResult{523, ShownKThousandths(523), 0, QStringLiteral("K")};
  windows_.push_back(new ArchiveRecordWindow(stored, station_->Settings(), folder_.Path(), files_,
                                             printing_, parent));
  return windows_;
}

}  // namespace kestrova::test
