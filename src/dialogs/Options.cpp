// TPagesDlg "Опции": the options dialog, three pages of display and start-up
// settings worked on as copies until "OK", with the defaults button.
#include "dialogs/Options.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "about/MessageBoxes.h"
#include "archive/ArchiveConnection.h"
#include "dialogs/ArchivePage.h"
#include "display/ChartSettings.h"
#include "documents/SettingsFile.h"
#include "widgets/AccessibleNames.h"
#include "widgets/BoxColors.h"
#include "widgets/ColorPicker.h"
#include "widgets/DialogFrame.h"

namespace kestrova {

namespace {

constexpr QSize kClientSize{520, 371};
constexpr int kButtonBarHeight = 40;
constexpr QSize kSampleSize{80, 26};
constexpr QSize kColourButtonSize{70, 26};
constexpr int kFirstColourRow = 20;
constexpr int kColourRowPitch = 44;

TColorRef ToColorRef(const QColor& colour) {
  return ColorRef(static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
                  static_cast<uint8_t>(colour.blue()));
}

QColor TextColour(const QLineEdit* sample) { return sample->palette().color(QPalette::Text); }
QColor BackColour(const QLineEdit* sample) { return sample->palette().color(QPalette::Base); }

int32_t FlagOf(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

QCheckBox* AddCheckBox(QWidget* page, const char* objectName, const QString& caption, QPoint at) {
  auto* box = new QCheckBox(caption, page);
  box->setObjectName(QLatin1String(objectName));
  box->move(at);
  box->adjustSize();
  return box;
}

// The read-only box that shows a colour choice before it is stored.
QLineEdit* AddSample(QWidget* page, const char* objectName, const QString& text, QPoint at) {
  auto* sample = new QLineEdit(text, page);
  sample->setObjectName(QLatin1String(objectName));
  sample->setReadOnly(true);
  sample->setFocusPolicy(Qt::NoFocus);
  sample->setGeometry(QRect(at, kSampleSize));
  return sample;
}

QLabel* AddLabel(QWidget* page, const char* objectName, const QString& text, QPoint at) {
  auto* label = new QLabel(text, page);
  label->setObjectName(QLatin1String(objectName));
  label->move(at);
  label->adjustSize();
  return label;
}

}  // namespace

TPagesDlg::TPagesDlg(TSettingsRec& settings, ColorPicker& picker, MessageBoxes& messages,
                     FileDialogs& fileDialogs, PlaceAtDefaults placeAtDefaults,
                     const QString& programFolder, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      picker_(picker),
      messages_(messages),
      placeAtDefaults_(std::move(placeAtDefaults)),
      programFolder_(programFolder),
      archivePage_(
          new ArchivePage(ArchiveEngineAvailable(ArchiveEngine::PostgreSQL), fileDialogs)) {
  setObjectName(QStringLiteral("PagesDlg"));
  setWindowTitle(QStringLiteral("Опции"));
  MakeFixedDialog(*this, kClientSize);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setGeometry(0, 0, kClientSize.width(), kClientSize.height() - kButtonBarHeight);
  PageControl1->addTab(BuildGeneralPage(), QStringLiteral("Общие"));
  PageControl1->addTab(BuildChartPage(), QStringLiteral("График"));
  PageControl1->addTab(BuildOtherPage(), QStringLiteral("Прочее"));
  PageControl1->addTab(archivePage_, QStringLiteral("Архив"));
  BuildButtonBar();
}

QWidget* TPagesDlg::BuildGeneralPage() {
  auto* page = new QWidget();
  page->setObjectName(QStringLiteral("TabSheet1"));
  CheckBox5 = AddCheckBox(page, "CheckBox5", QStringLiteral("Связь со старта программы"), {16, 16});
  CheckBox2 = AddCheckBox(page, "CheckBox2", QStringLiteral("показывать нормы"), {16, 46});
  CheckBox1 = AddCheckBox(page, "CheckBox1", QStringLiteral("включать нормы в отчет"), {16, 76});
  Button24 =
      AddButton(page, "Button24", QStringLiteral("Настройки по умолчанию."), {16, 260, 220, 30});
  Button24->setToolTip(QStringLiteral("Восстановить все исходные настройки"));
  connect(Button24, &QPushButton::clicked, this, &TPagesDlg::Button24Click);
  return page;
}

QWidget* TPagesDlg::BuildChartPage() {
  auto* page = new QWidget();
  page->setObjectName(QStringLiteral("TabSheet2"));

  auto* group = new QGroupBox(QStringLiteral("Отображать на графике:"), page);
  group->setObjectName(QStringLiteral("RadioGroup3"));
  group->setGeometry(16, 12, 300, 86);
  kItem = new QRadioButton(QStringLiteral("Коэфф.поглощения  К , м-1"), group);
  kItem->setObjectName(QStringLiteral("RadioGroup3Item0"));
  nItem = new QRadioButton(QStringLiteral("Дымность  N,  %"), group);
  nItem->setObjectName(QStringLiteral("RadioGroup3Item1"));
  auto* items = new QVBoxLayout(group);
  items->addWidget(kItem);
  items->addWidget(nItem);

  // The legend switch stays in the record; the operator is not offered it.
  CheckBox3 = AddCheckBox(page, "CheckBox3", QStringLiteral("показывать легенду"), {16, 108});
  CheckBox3->setVisible(false);

  auto* backButton = AddButton(page, "Button7", QStringLiteral("фон графика"), {16, 140, 110, 26});
  Edit7 = AddSample(page, "Edit7", QString(), {136, 140});
  connect(backButton, &QPushButton::clicked, this,
          [this] { SetBoxColors(Edit7, TextColour(Edit7), PickColor(BackColour(Edit7))); });

  QLabel* widthLabel =
      AddLabel(page, "Label6", QStringLiteral("&Толщина линий графиков"), {16, 190});
  SpinEdit7 = new QSpinBox(page);
  SpinEdit7->setObjectName(QStringLiteral("SpinEdit7"));
  SpinEdit7->setRange(kMinLineWidth, kMaxLineWidth);
  SpinEdit7->setGeometry(200, 186, 50, 24);
  NameByLabel(widthLabel, SpinEdit7);
  return page;
}

QWidget* TPagesDlg::BuildOtherPage() {
  auto* page = new QWidget();
  page->setObjectName(QStringLiteral("TabSheet3"));
  struct RowLook {
    const char* label;
    const char16_t* caption;
    const char* textButton;
    const char* backButton;
    const char* sample;
    const char16_t* sampleText;
    TColorRef TSettingsRec::*textField;
    TColorRef TSettingsRec::*backField;
  };
  const RowLook rows[] = {
      {"Label1", u"Цвет К ,м-1", "Button9", "Button10", "Edit9", u"   Аб",
       &TSettingsRec::KFontColor, &TSettingsRec::KBackColor},
      {"Label2", u"Цвет N , %", "Button17", "Button18", "Edit13", u"   Вг",
       &TSettingsRec::NFontColor, &TSettingsRec::NBackColor},
      {"Label3", u"Цвет F,об/мин", "Button11", "Button12", "Edit10", u"   Де",
       &TSettingsRec::SpeedFontColor, &TSettingsRec::SpeedBackColor},
      {"Label4", u"Цвет Tмас,град", "Button13", "Button14", "Edit11", u"   Жз",
       &TSettingsRec::OilFontColor, &TSettingsRec::OilBackColor},
      {"Label5", u"Цвет обозн.", "Button15", "Button16", "Edit12", u"   Ик",
       &TSettingsRec::CaptionFontColor, &TSettingsRec::CaptionBackColor},
  };
  int top = kFirstColourRow;
  for (const RowLook& row : rows) {
    const QString caption = QString::fromUtf16(row.caption);
    AddLabel(page, row.label, caption, {16, top + 5});
    auto* textButton = AddButton(page, row.textButton, QStringLiteral("ШРИФТ"),
                                 QRect(QPoint(150, top), kColourButtonSize));
    auto* backButton = AddButton(page, row.backButton, QStringLiteral("ФОН"),
                                 QRect(QPoint(226, top), kColourButtonSize));
    // Every row has the same two captions: the name says whose colour it is.
    textButton->setAccessibleName(caption + QStringLiteral(": шрифт"));
    backButton->setAccessibleName(caption + QStringLiteral(": фон"));
    QLineEdit* sample = AddSample(page, row.sample, QString::fromUtf16(row.sampleText), {306, top});
    connect(textButton, &QPushButton::clicked, this, [this, sample] {
      SetBoxColors(sample, PickColor(TextColour(sample)), BackColour(sample));
    });
    connect(backButton, &QPushButton::clicked, this, [this, sample] {
      SetBoxColors(sample, TextColour(sample), PickColor(BackColour(sample)));
    });
    colourRows_.push_back({sample, row.textField, row.backField});
    top += kColourRowPitch;
  }
  return page;
}

void TPagesDlg::BuildButtonBar() {
  const int top = kClientSize.height() - kButtonBarHeight + 8;
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKBtn"));
  ok->setGeometry(346, top, 80, 26);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  cancel->setGeometry(432, top, 80, 26);
  cancel->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &TPagesDlg::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &TPagesDlg::CancelBtnClick);
}

void TPagesDlg::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
  CenterOnScreen(*this);
}

// Every showing starts from the record, so choices cancelled last time are gone.
void TPagesDlg::FormShow() {
  PageControl1->setCurrentIndex(0);
  CheckBox5->setChecked(IsOn(settings_.ConnectAtStart));
  CheckBox2->setChecked(IsOn(settings_.ShowNorms));
  CheckBox1->setChecked(IsOn(settings_.NormsInReport));
  CheckBox3->setChecked(IsOn(settings_.ShowLegend));
  // Every quantity but 0 is shown as N.
  (IsKMode(settings_.ChartQuantity) ? kItem : nItem)->setChecked(true);
  SpinEdit7->setValue(settings_.LineWidth);
  SetBoxColors(Edit7, TextColour(Edit7), ToQColor(settings_.ChartBackColor));
  for (const ColourRow& row : colourRows_) {
    SetBoxColors(row.sample, ToQColor(settings_.*row.textField),
                 ToQColor(settings_.*row.backField));
  }
  archivePage_->Show(LoadArchiveSettings(programFolder_));
}

QColor TPagesDlg::PickColor(const QColor& colour) {
  return picker_.Choose(this, colour).value_or(colour);
}

void TPagesDlg::OKBtnClick() {
  settings_.ConnectAtStart = FlagOf(CheckBox5);
  settings_.ShowNorms = FlagOf(CheckBox2);
  settings_.NormsInReport = FlagOf(CheckBox1);
  settings_.ShowLegend = FlagOf(CheckBox3);
  settings_.ChartQuantity = nItem->isChecked() ? 1 : 0;
  // A half-typed value is taken as the box last showed it; the record only
  // ever receives a width the chart can draw.
  SpinEdit7->interpretText();
  settings_.LineWidth = std::clamp(SpinEdit7->value(), kMinLineWidth, kMaxLineWidth);
  settings_.ChartBackColor = ToColorRef(BackColour(Edit7));
  for (const ColourRow& row : colourRows_) {
    settings_.*row.textField = ToColorRef(TextColour(row.sample));
    settings_.*row.backField = ToColorRef(BackColour(row.sample));
  }
  StoreArchiveSettings();
  accept();
}

// The archive's file is written at once, and only when something changed; the
// running archive keeps its place until the next start.
void TPagesDlg::StoreArchiveSettings() {
  const ArchiveSettings chosen = archivePage_->Settings();
  if (SameArchiveSettings(chosen, LoadArchiveSettings(programFolder_))) return;
  if (SaveArchiveSettings(programFolder_, chosen) != WriteOutcome::Written) {
    messages_.Ask(this, QMessageBox::Information, kWriteProtectedMessage, QMessageBox::Ok);
  }
}

void TPagesDlg::CancelBtnClick() { reject(); }

void TPagesDlg::Button24Click() {
  if (messages_.Ask(this, QMessageBox::Warning, kRestoreDefaultsQuestion,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes) {
    return;
  }
  RestoreDefaultSettings(settings_);
  if (placeAtDefaults_) placeAtDefaults_();
  // The controls are not stored: the defaults take effect as they are.
  reject();
}

}  // namespace kestrova
