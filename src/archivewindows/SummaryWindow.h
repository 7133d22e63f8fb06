// "Сводка": the station's summary of the records the archive window selects,
// for all lanes or one, as charts and tables, printed or saved as PDF or CSV.
// The figures come from the archive's thread; the window never waits on them.
#pragma once

#include <QDialog>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <optional>

#include "archivewindows/ArchiveWindow.h"
#include "archivewindows/LatestArchiveRead.h"
#include "summary/SummaryCharts.h"
#include "summary/SummaryDocument.h"

class QBoxLayout;
class QChartView;
class QComboBox;
class QLabel;
class QLayout;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kestrova {

class SummaryWindow : public QDialog {
  Q_OBJECT

 public:
  // `selection` is the archive window's search and period; the lane is
  // chosen here.
  SummaryWindow(const ArchiveWindowServices& services, const RecordSelection& selection,
                QWidget* parent = nullptr);

  // Asks the archive again; while an answer is awaited, newer requests are
  // folded into one that follows it.
  void Refresh();
  // The summary as shown: its lane, its norm and the archive's answer.
  void PrintShownSummary();
  void SaveShownSummary();

  // The summary shown; nothing before the first answer or when the archive
  // could not answer.
  const std::optional<SummaryDocument>& Document() const { return document_; }
  bool Waiting() const { return summaryRead_.Waiting(); }
  QChartView* Chart(SummaryChart chart) const;

 signals:
  // The charts and tables have been replaced by the archive's answer.
  void SummaryShown();

 private:
  QLayout* BuildChoices();
  QLabel* BuildHeading();
  QTabWidget* BuildTabs();
  void AddChartTab(SummaryChart chart, const QString& title,
                   std::initializer_list<QTableWidget*> tables);
  QLabel* BuildStateLine();
  QLayout* BuildCommands();
  void SetTabOrder();

  quint64 RequestSummary();
  void ShowSummary(const StationSummary& summary);
  void ShowUnavailable(const QString& line);
  // The lane box's choice; empty for every lane.
  QString ChosenLane() const;
  void ShowFigures();
  void FillLanes(const QVector<LaneAnchor>& anchors);
  void SetChart(SummaryChart chart, std::unique_ptr<QChartView> made);

  ArchiveWindowServices services_;
  RecordSelection selection_;
  QStringList norms_;
  std::optional<SummaryDocument> document_;
  QComboBox* lane_ = nullptr;
  QComboBox* norm_ = nullptr;
  QLabel* heading_ = nullptr;
  QLabel* state_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  // Under the charts of the periods and of K, their figures as a table,
  // for a screen reader and for whoever wants the numbers.
  QTableWidget* verdicts_ = nullptr;
  QTableWidget* decisions_ = nullptr;
  QTableWidget* kSteps_ = nullptr;
  QTableWidget* makes_ = nullptr;
  QTableWidget* lanes_ = nullptr;
  QTableWidget* anchors_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* close_ = nullptr;
  // Each chart's tab holds it in this layout, replaced at each answer.
  QChartView* charts_[kSummaryCharts] = {};
  QBoxLayout* chartPlaces_[kSummaryCharts] = {};
  LatestArchiveRead<StationSummary> summaryRead_;
};

}  // namespace kestrova
