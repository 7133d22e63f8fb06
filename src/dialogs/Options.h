// TPagesDlg "Опции": the options dialog, three pages of display and start-up
// settings worked on as copies until "OK", with the defaults button, and the
// page "Архив", which keeps its own file.
#pragma once

#include <QColor>
#include <QDialog>
#include <functional>
#include <vector>

#include "documents/Settings.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace kestrova {

class ArchivePage;
class ColorPicker;
class FileDialogs;
class MessageBoxes;

inline const QString kRestoreDefaultsQuestion =
    QStringLiteral("Вы действительно хотите восстановить значения по умолчанию ?");

inline constexpr int kMinLineWidth = 1;  // pixels
inline constexpr int kMaxLineWidth = 5;  // pixels

class TPagesDlg : public QDialog {
  Q_OBJECT

 public:
  // Puts the main window at the default placement, leaving its maximised or
  // normal state alone.
  using PlaceAtDefaults = std::function<void()>;

  // settings, picker, messages and fileDialogs must outlive the dialog. The
  // archive's settings file is read and written in the program folder.
  TPagesDlg(TSettingsRec& settings, ColorPicker& picker, MessageBoxes& messages,
            FileDialogs& fileDialogs, PlaceAtDefaults placeAtDefaults, const QString& programFolder,
            QWidget* parent = nullptr);

  // The colour chosen, or `colour` itself when the operator cancels.
  QColor PickColor(const QColor& colour);

  void OKBtnClick();
  void CancelBtnClick();
  void Button24Click();  // Настройки по умолчанию.

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // A row of the page "Прочее": a sample box and the two fields it shows.
  struct ColourRow {
    QLineEdit* sample;
    TColorRef TSettingsRec::*textField;
    TColorRef TSettingsRec::*backField;
  };

  QWidget* BuildGeneralPage();
  QWidget* BuildChartPage();
  QWidget* BuildOtherPage();
  void BuildButtonBar();
  void FormShow();
  void StoreArchiveSettings();

  TSettingsRec& settings_;
  ColorPicker& picker_;
  MessageBoxes& messages_;
  PlaceAtDefaults placeAtDefaults_;
  const QString programFolder_;

  QTabWidget* PageControl1;
  QCheckBox* CheckBox5;  // ConnectAtStart
  QCheckBox* CheckBox2;  // ShowNorms
  QCheckBox* CheckBox1;  // NormsInReport
  QCheckBox* CheckBox3;  // ShowLegend, kept but not shown
  QPushButton* Button24;
  QRadioButton* kItem;  // RadioGroup3, item 0
  QRadioButton* nItem;  // RadioGroup3, item 1
  QLineEdit* Edit7;     // sample of ChartBackColor
  QSpinBox* SpinEdit7;
  std::vector<ColourRow> colourRows_;
  ArchivePage* archivePage_;
};

}  // namespace kestrova
