// TPagesDlg, the options dialog: its pages and captions, a showing that
// reloads the record, "OK" storing, "Отмена" and a cancelled colour forgetting,
// the line width kept to 1 to 5, the defaults question, and the archive's
// page with its own settings file, its TLS mode, root certificate and service.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <deque>
#include <functional>

#include "archive/ArchiveSettings.h"
#include "dialogs/ArchivePage.h"
#include "dialogs/Options.h"
#include "documents/SettingsFile.h"
#include "support/Recorders.h"
#include "support/TempFolder.h"
#include "widgets/ColorPicker.h"
#include "windows/ReportFilesRecorder.h"

namespace kestrova::optionstest {
namespace {

using abouttest::RecordingMessageBoxes;

// Answers the colour dialog at once: the queued colours, then cancels.
class RecordingColorPicker : public ColorPicker {
 public:
  // Answers are taken from the front, one per call, so a test queues a colour before it clicks. An
  // empty queue plays a user who cancels the dialog.
  std::deque<QColor> answers;
  // Filled before the answer is decided, so a cancelled call is recorded too.
  std::vector<QColor> startedAt;

  // Hands control straight back instead of opening a modal dialog, so the click that led here has
  // finished its work by the time the test checks the sample.
  std::optional<QColor> Choose(QWidget*, const QColor& start) override {
    startedAt.push_back(start);
    if (answers.empty()) return std::nullopt;
    const QColor answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// The same colour twice, as the widgets' palette holds it and as the record stores it; change both
// together or the store check fails.
const QColor kPicked{10, 20, 30};
constexpr TColorRef kPickedRef = ColorRef(10, 20, 30);

// Builds a fresh dialog over a record that the tests go on changing after construction. The dialog
// must therefore work on settings_ itself and not on a copy taken in SetUp: a test sets fields,
// shows the dialog, clicks, then reads the same settings_ back.
class OptionsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_ = DefaultSettings;
    // The callback stands in for placing the window at its defaults and just counts its calls. The
    // folder is where the archive page's settings file is read and written, which keeps each
    // test's file apart from real ones.
    dialog_ = new TPagesDlg(
        settings_, picker_, messages_, fileDialogs_, [this] { ++placedAtDefaults_; },
        folder_.Path(), &mainWindow_);
  }

  template <typename T>
  T* Child(const char* name) const {
    // The tests find controls by object name, so renaming a control breaks them here, with the
    // name in the message. EXPECT is used because gtest's ASSERT macros return void and do not
    // compile in a function that returns a value.
    T* child = dialog_->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  // click() runs the connected slots before it returns, so results can be checked on the next
  // line. Qt ignores click() on a disabled button.
  void Click(const char* button) { Child<QPushButton>(button)->click(); }
  // A sample shows the font colour as its palette's Text role and the background as its Base role,
  // the one a line edit is filled with. Text and Back read these two halves of one sample.
  QColor Text(const char* sample) const {
    return Child<QLineEdit>(sample)->palette().color(QPalette::Text);
  }
  QColor Back(const char* sample) const {
    return Child<QLineEdit>(sample)->palette().color(QPalette::Base);
  }

  test::TempFolder folder_;
  TSettingsRec settings_;
  RecordingColorPicker picker_;
  RecordingMessageBoxes messages_;
  reportuitest::RecordingFileDialogs fileDialogs_;
  int placedAtDefaults_ = 0;
  // Declared after the record, the recorders and the folder, so it is destroyed before them and
  // takes the dialog, its child, along. Moved above them, it would leave the dialog alive with
  // references to destroyed members.
  QWidget mainWindow_;
  TPagesDlg* dialog_ = nullptr;  // owned by the main window
};

TEST_F(OptionsFixture, HasThePagesAndCaptionsOfTheDesign) {
  EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Опции"));
  // Equal minimum and maximum sizes are what make the dialog fixed; the archive page has to fit
  // into this size.
  EXPECT_EQ(dialog_->minimumSize(), QSize(520, 371));
  EXPECT_EQ(dialog_->maximumSize(), QSize(520, 371));
  auto* pages = Child<QTabWidget>("PageControl1");
  ASSERT_EQ(pages->count(), 4);
  EXPECT_EQ(pages->tabText(0), QStringLiteral("Общие"));
  EXPECT_EQ(pages->tabText(1), QStringLiteral("График"));
  EXPECT_EQ(pages->tabText(2), QStringLiteral("Прочее"));
  EXPECT_EQ(pages->tabText(3), QStringLiteral("Архив"));

  const std::pair<const char*, const char16_t*> checks[] = {
      {"CheckBox5", u"Связь со старта программы"},
      {"CheckBox2", u"показывать нормы"},
      {"CheckBox1", u"включать нормы в отчет"},
      {"CheckBox3", u"показывать легенду"}};
  for (const auto& [name, caption] : checks) {
    EXPECT_EQ(Child<QCheckBox>(name)->text(), QString::fromUtf16(caption));
  }
  // The legend's box exists with its caption but is hidden. Its flag still takes part in loading
  // and storing, so the control cannot simply be dropped.
  EXPECT_TRUE(Child<QCheckBox>("CheckBox3")->isHidden());
  EXPECT_EQ(Child<QGroupBox>("RadioGroup3")->title(), QStringLiteral("Отображать на графике:"));
  EXPECT_EQ(Child<QRadioButton>("RadioGroup3Item0")->text(),
            QStringLiteral("Коэфф.поглощения  К , м-1"));
  EXPECT_EQ(Child<QRadioButton>("RadioGroup3Item1")->text(), QStringLiteral("Дымность  N,  %"));
  EXPECT_EQ(Child<QPushButton>("Button24")->text(), QStringLiteral("Настройки по умолчанию."));
  EXPECT_EQ(Child<QPushButton>("Button24")->toolTip(),
            QStringLiteral("Восстановить все исходные настройки"));
  EXPECT_EQ(Child<QPushButton>("Button7")->text(), QStringLiteral("фон графика"));
  EXPECT_TRUE(Child<QPushButton>("OKBtn")->isDefault());
  EXPECT_EQ(Child<QPushButton>("CancelBtn")->text(), QStringLiteral("Отмена"));

  // Labels are gathered from the whole dialog, the archive page included, so the check below asks
  // whether each caption is present and not whether the lists are equal.
  QStringList labels;
  // As shown: a mnemonic's mark underlines its letter and is not shown.
  for (const QLabel* label : dialog_->findChildren<QLabel*>()) {
    labels << QString(label->text()).remove(QLatin1Char('&'));
  }
  for (const char16_t* caption : {u"Толщина линий графиков", u"Цвет К ,м-1", u"Цвет N , %",
                                  u"Цвет F,об/мин", u"Цвет Tмас,град", u"Цвет обозн."}) {
    EXPECT_TRUE(labels.contains(QString::fromUtf16(caption)))
        << QString::fromUtf16(caption).toStdString();
  }
  const std::pair<const char*, const char16_t*> samples[] = {{"Edit9", u"   Аб"},
                                                             {"Edit13", u"   Вг"},
                                                             {"Edit10", u"   Де"},
                                                             {"Edit11", u"   Жз"},
                                                             {"Edit12", u"   Ик"}};
  for (const auto& [name, text] : samples) {
    EXPECT_EQ(Child<QLineEdit>(name)->text(), QString::fromUtf16(text));
    EXPECT_TRUE(Child<QLineEdit>(name)->isReadOnly());
  }
  // This range is what brings a stored width into bounds: a record with 9 shows as 5 and one with
  // 0 as 1.
  auto* width = Child<QSpinBox>("SpinEdit7");
  EXPECT_EQ(width->minimum(), 1);
  EXPECT_EQ(width->maximum(), 5);
}

TEST_F(OptionsFixture, ShowingLoadsTheRecordOnTheFirstPage) {
  // The record is changed after the dialog was built, so these values can reach the controls only
  // through the showing.
  settings_.ConnectAtStart = 0;
  settings_.ChartQuantity = 7;  // anything but 0 is N
  settings_.LineWidth = 3;
  // Red and blue differ here, so a conversion that swapped them would show (128, 0, 0) and fail.
  settings_.ChartBackColor = ColorRef(0, 0, 128);
  settings_.OilFontColor = ColorRef(255, 0, 0);
  // Leaves the first page beforehand; otherwise index 0 after the showing would prove nothing.
  Child<QTabWidget>("PageControl1")->setCurrentIndex(2);
  dialog_->show();
  EXPECT_EQ(Child<QTabWidget>("PageControl1")->currentIndex(), 0);
  EXPECT_FALSE(Child<QCheckBox>("CheckBox5")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>("CheckBox2")->isChecked());
  EXPECT_TRUE(Child<QRadioButton>("RadioGroup3Item1")->isChecked());
  EXPECT_EQ(Child<QSpinBox>("SpinEdit7")->value(), 3);
  EXPECT_EQ(Back("Edit7"), QColor(0, 0, 128));
  EXPECT_EQ(Text("Edit11"), QColor(255, 0, 0));
  // This background and the two colours of Edit12 were not set above: they are the defaults, which
  // shows that the neighbouring fields were not mixed up.
  EXPECT_EQ(Back("Edit11"), QColor(0, 0, 0));
  EXPECT_EQ(Text("Edit12"), QColor(0, 0, 0));
  EXPECT_EQ(Back("Edit12"), QColor(192, 220, 192));
}

TEST_F(OptionsFixture, OkWithoutChangesTurnsOddFlagsIntoZero) {
  // A flag counts as set only when it is exactly 1: 2 shows as an unchecked box, and "OK" then
  // stores 0. ChartQuantity goes the other way: 7 selects the second radio button and is stored as
  // 1.
  settings_.ConnectAtStart = 2;
  settings_.NormsInReport = 2;
  settings_.ShowLegend = 1;
  settings_.ChartQuantity = 7;
  // Taken after the odd values are set, to compare the fields that "OK" should write back
  // unchanged.
  const TSettingsRec before = settings_;
  dialog_->show();
  Click("OKBtn");
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_EQ(settings_.ConnectAtStart, 0);
  EXPECT_EQ(settings_.NormsInReport, 0);
  EXPECT_EQ(settings_.ShowNorms, 1);
  // Hidden, yet stored as shown.
  EXPECT_EQ(settings_.ShowLegend, 1);
  EXPECT_EQ(settings_.ChartQuantity, 1);
  EXPECT_EQ(settings_.LineWidth, before.LineWidth);
  EXPECT_EQ(settings_.KFontColor, before.KFontColor);
  EXPECT_EQ(settings_.CaptionBackColor, before.CaptionBackColor);
}

// Pairs a button with the record field it edits. The pointer to member lets one test body read and
// check whichever field the case names.
struct ColourCase {
  const char* button;
  TColorRef TSettingsRec::*field;
};
// gtest finds this through the argument's namespace and prints the button's name for a case
// instead of its raw bytes; it has to stay in the namespace of ColourCase.
void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.button; }

// WithParamInterface is used because OptionsFixture already derives from ::testing::Test;
// TestWithParam would bring in a second Test base.
class OptionsColourButtons : public OptionsFixture,
                             public ::testing::WithParamInterface<ColourCase> {};

TEST_P(OptionsColourButtons, PickIntoTheSampleAndStoreOnOk) {
  dialog_->show();
  // Kept before the click, as the picker's start colour and the unchanged record are both compared
  // with it.
  const TColorRef stored = settings_.*GetParam().field;
  picker_.answers.push_back(kPicked);
  Click(GetParam().button);
  // ASSERT, because the next check indexes the first element. It also shows that one click opens
  // the colour dialog once.
  ASSERT_EQ(picker_.startedAt.size(), 1u);
  // The colour dialog starts at the colour the sample shows.
  EXPECT_EQ(ColorRef(picker_.startedAt[0].red(), picker_.startedAt[0].green(),
                     picker_.startedAt[0].blue()),
            stored);
  EXPECT_EQ(settings_.*GetParam().field, stored);  // not before "OK"
  Click("OKBtn");
  EXPECT_EQ(settings_.*GetParam().field, kPickedRef);
}

// The button numbers do not follow the order of the fields: N has 17 and 18, while speed has 11
// and 12. A swapped pair of slots in the dialog would store into the wrong field and fail here.
INSTANTIATE_TEST_SUITE_P(Buttons, OptionsColourButtons,
                         ::testing::Values(ColourCase{"Button7", &TSettingsRec::ChartBackColor},
                                           ColourCase{"Button9", &TSettingsRec::KFontColor},
                                           ColourCase{"Button10", &TSettingsRec::KBackColor},
                                           ColourCase{"Button17", &TSettingsRec::NFontColor},
                                           ColourCase{"Button18", &TSettingsRec::NBackColor},
                                           ColourCase{"Button11", &TSettingsRec::SpeedFontColor},
                                           ColourCase{"Button12", &TSettingsRec::SpeedBackColor},
                                           ColourCase{"Button13", &TSettingsRec::OilFontColor},
                                           ColourCase{"Button14", &TSettingsRec::OilBackColor},
                                           ColourCase{"Button15", &TSettingsRec::CaptionFontColor},
                                           ColourCase{"Button16",
                                                      &TSettingsRec::CaptionBackColor}));

TEST_F(OptionsFixture, CancelledColourDialogKeepsTheSample) {
  dialog_->show();
  // No answer is queued, so the picker reports a cancel and the sample keeps the default yellow.
  Click("Button9");
  EXPECT_EQ(Text("Edit9"), QColor(255, 255, 0));
  // On a cancel PickColor returns the colour it was given, so a caller can assign the result
  // without asking whether a choice was made.
  EXPECT_EQ(dialog_->PickColor(QColor(1, 2, 3)), QColor(1, 2, 3));
}

TEST_F(OptionsFixture, CancelForgetsAPickedColour) {
  dialog_->show();
  picker_.answers.push_back(kPicked);
  Click("Button9");
  // The pick shows in the sample at once, while the record waits for "OK".
  EXPECT_EQ(Text("Edit9"), kPicked);
  Click("CancelBtn");
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
  EXPECT_EQ(settings_.KFontColor, kYellow);
  // The same dialog object is shown again: the forgotten pick disappears because the showing
  // reloads the samples from the record, not because the dialog is new.
  dialog_->show();
  EXPECT_EQ(Text("Edit9"), QColor(255, 255, 0));
}

// Covers both ways a width can be out of range. A stored 9 or 0 is brought to 5 or 1 on loading,
// and "OK" stores that; typed over a 2, "4" is accepted, while "7" and "x" are refused and leave
// 2.
TEST_F(OptionsFixture, LineWidthReachesTheRecordOnlyFromOneToFive) {
  struct Case {
    int32_t stored;
    const char* typed;
    int32_t expected;
  };
  const Case cases[] = {{9, "", 5}, {0, "", 1}, {2, "4", 4}, {2, "7", 2}, {2, "x", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " typed " + c.typed);
    settings_.LineWidth = c.stored;
    dialog_->show();
    auto* width = Child<QSpinBox>("SpinEdit7");
    // With nothing typed, the case tests the loading alone.
    if (*c.typed) {
      // The digit has to replace the old value. Without the selection, "4" would be typed next to
      // the 2 and make a two-digit number, which is out of range and refused.
      width->selectAll();
      QTest::keyClicks(width, QString::fromLatin1(c.typed));
    }
    Click("OKBtn");
    EXPECT_EQ(settings_.LineWidth, c.expected);
  }
}

// The showing limits the control and not the record: the box shows 5, but 9 stays stored until
// "OK" writes the box's value.
TEST_F(OptionsFixture, LineWidthOutOfRangeSurvivesACancel) {
  settings_.LineWidth = 9;
  dialog_->show();
  Click("CancelBtn");
  EXPECT_EQ(settings_.LineWidth, 9);
}

// "No" and "Cancel" are treated alike: the dialog stays open and the record and the window's
// placing are left alone. The second pass therefore starts with the dialog still visible.
TEST_F(OptionsFixture, DefaultsQuestionAnsweredNoOrCancelChangesNothing) {
  for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Cancel}) {
    settings_.KFontColor = ColorRef(1, 2, 3);
    settings_.NormIndex = 4;
    messages_.answer = answer;
    dialog_->show();
    Click("Button24");
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(settings_.KFontColor, ColorRef(1, 2, 3));
    EXPECT_EQ(settings_.NormIndex, 4);
    EXPECT_EQ(placedAtDefaults_, 0);
  }
  // The recorder keeps its entries over both passes, so two questions mean one per click.
  ASSERT_EQ(messages_.asked.size(), 2u);
  EXPECT_EQ(messages_.asked[0].text,
            QStringLiteral("Вы действительно хотите восстановить значения по умолчанию ?"));
  EXPECT_EQ(messages_.asked[0].icon, QMessageBox::Warning);
  EXPECT_EQ(messages_.asked[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

TEST_F(OptionsFixture, DefaultsAnsweredYesRestoreTheRecordAndClose) {
  // Changes fields of different kinds, a colour, an index, a filter and a window size, because the
  // defaults replace the whole record and not just what the pages show.
  settings_.KFontColor = ColorRef(1, 2, 3);
  settings_.NormIndex = 4;
  settings_.ChartSaveFilter = 2;
  settings_.WindowWidth = 1024;
  messages_.answer = QMessageBox::Yes;
  dialog_->show();
  // Leaves an unsaved pick in the controls. If answering "Yes" also stored the controls as "OK"
  // does, this colour would end up in the record and the comparison below would fail.
  picker_.answers.push_back(kPicked);
  Click("Button10");  // a choice in the controls is not stored
  Click("Button24");
  EXPECT_FALSE(dialog_->isVisible());
  // Comparing bytes also covers the fields this test does not name, including ones added to the
  // record later.
  EXPECT_EQ(0, std::memcmp(&settings_, &DefaultSettings, sizeof(TSettingsRec)));
  EXPECT_EQ(placedAtDefaults_, 1);
}

// The page shows the file, "OK" writes what it shows into that file only,
// and only when it changed; the server's fields are for PostgreSQL alone.
TEST_F(OptionsFixture, ArchivePageRoundTripsItsOwnFile) {
  const QString file = folder_.File(kArchiveSettingsFileName);
  dialog_->show();
  // With no settings file the page falls back to SQLite, and the server's fields start closed.
  EXPECT_TRUE(Child<QRadioButton>("ArchiveSqlite")->isChecked());
  EXPECT_FALSE(Child<QLineEdit>("ArchiveHost")->isEnabled());
  Click("OKBtn");
  EXPECT_FALSE(QFile::exists(file)) << "nothing changed, nothing written";

  dialog_->show();
  Child<QRadioButton>("ArchivePostgres")->setChecked(true);
  // The fields open as soon as the engine is switched, before "OK"; otherwise the user could not
  // fill them in.
  EXPECT_TRUE(Child<QLineEdit>("ArchiveHost")->isEnabled());
  // The surrounding spaces are dropped on the way to the file: " db.station " is stored as
  // "db.station".
  Child<QLineEdit>("ArchiveHost")->setText(QStringLiteral(" db.station "));
  Child<QSpinBox>("ArchivePort")->setValue(5433);
  Child<QLineEdit>("ArchiveDatabase")->setText(QStringLiteral("kestrova"));
  Child<QLineEdit>("ArchiveUser")->setText(QStringLiteral("lane1"));
  Click("OKBtn");
  // Read back through the loader and not from the controls, so the check covers what reached the
  // disk.
  const ArchiveSettings stored = LoadArchiveSettings(folder_.Path());
  EXPECT_EQ(stored.engine, ArchiveEngine::PostgreSQL);
  EXPECT_EQ(stored.host, QStringLiteral("db.station"));
  EXPECT_EQ(stored.port, 5433);
  EXPECT_EQ(stored.database, QStringLiteral("kestrova"));
  EXPECT_EQ(stored.user, QStringLiteral("lane1"));
  // The file must hold no password entry under a name containing "pass"; lowering the case first
  // catches other spellings of it.
  EXPECT_FALSE(test::ReadBytes(file).toLower().contains("pass"));

  // A cancelled change leaves the file, and the next showing reads it again.
  dialog_->show();
  EXPECT_TRUE(Child<QRadioButton>("ArchivePostgres")->isChecked());
  EXPECT_EQ(Child<QLineEdit>("ArchiveUser")->text(), QStringLiteral("lane1"));
  Child<QRadioButton>("ArchiveSqlite")->setChecked(true);
  Click("CancelBtn");
  EXPECT_EQ(LoadArchiveSettings(folder_.Path()).engine, ArchiveEngine::PostgreSQL);
  // A failed write would have raised a message, so an empty list means that the saving above went
  // without one.
  EXPECT_TRUE(messages_.asked.empty());
}

// A desk without the PostgreSQL driver (Windows carries SQLite's alone): the
// server cannot be chosen and the page says why; a server set in the file
// beforehand stays shown, its fields closed.
TEST(ArchivePageWithoutServerDriver, OffersTheFileAloneAndSaysWhy) {
  reportuitest::RecordingFileDialogs dialogs;
  // The first argument tells whether the PostgreSQL driver is present; passing it in lets both
  // cases be tested on one machine.
  ArchivePage page(false, dialogs);
  ArchiveSettings server;
  server.engine = ArchiveEngine::PostgreSQL;
  server.host = QStringLiteral("db.station");
  page.Show(server);
  EXPECT_FALSE(page.findChild<QRadioButton*>(QStringLiteral("ArchivePostgres"))->isEnabled());
  // The disabled button stays checked, so the page does not quietly turn the file's choice into
  // SQLite.
  EXPECT_TRUE(page.findChild<QRadioButton*>(QStringLiteral("ArchivePostgres"))->isChecked());
  EXPECT_FALSE(page.findChild<QLineEdit*>(QStringLiteral("ArchiveHost"))->isEnabled());
  EXPECT_TRUE(
      page.findChild<QLabel*>(QStringLiteral("ArchiveNote"))
          ->text()
          .endsWith(QStringLiteral("Драйвер PostgreSQL на этом компьютере не установлен.")));
  // A closed field still takes part in Settings(), so the server's host is not lost on a desk that
  // cannot use it.
  EXPECT_EQ(page.Settings().host, QStringLiteral("db.station"));

  // The same settings with the driver present: this shows that the closed fields above came from
  // the missing driver and not from the settings.
  ArchivePage withDriver(true, dialogs);
  withDriver.Show(server);
  EXPECT_TRUE(withDriver.findChild<QRadioButton*>(QStringLiteral("ArchivePostgres"))->isEnabled());
  EXPECT_TRUE(withDriver.findChild<QLineEdit*>(QStringLiteral("ArchiveHost"))->isEnabled());
  EXPECT_FALSE(withDriver.findChild<QLabel*>(QStringLiteral("ArchiveNote"))
                   ->text()
                   .contains(QStringLiteral("Драйвер")));
}

TEST_F(OptionsFixture, ArchiveSettingsThatCannotBeWrittenAreSaidSo) {
  // A folder in the file's place: no file can be written there, root or not.
  ASSERT_TRUE(QDir(folder_.Path()).mkdir(kArchiveSettingsFileName));
  dialog_->show();
  // A change is needed here: unchanged settings are not written, and the failure would not occur.
  Child<QRadioButton>("ArchivePostgres")->setChecked(true);
  Click("OKBtn");
  // The failed write is reported once, but the dialog still closes as accepted.
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  ASSERT_EQ(messages_.asked.size(), 1u);
  EXPECT_EQ(messages_.asked[0].text, kWriteProtectedMessage);
}

// The starting point for the tests of the server's fields. Port, database and user are left unset
// on purpose of contrast: the port then shows its default caption, and a test can set one field
// and see what was added.
ArchiveSettings StationServer() {
  ArchiveSettings settings;
  settings.engine = ArchiveEngine::PostgreSQL;
  settings.host = QStringLiteral("db.station");
  settings.service = QStringLiteral("station");
  settings.tlsMode = TlsMode::VerifyFull;
  settings.rootCertificate = QStringLiteral("/etc/kestrova/root.crt");
  return settings;
}

// The new fields show what the file holds; an unset port and mode show as
// the defaults they leave to libpq or the service.
TEST_F(OptionsFixture, ArchivePageShowsTheModeRootCertificateAndService) {
  // Saved before the showing, since that is when the page reads the file. ASSERT stops the test if
  // the preparation itself failed.
  ASSERT_EQ(SaveArchiveSettings(folder_.Path(), StationServer()), WriteOutcome::Written);
  dialog_->show();
  EXPECT_EQ(Child<QLineEdit>("ArchiveService")->text(), QStringLiteral("station"));
  EXPECT_EQ(Child<QComboBox>("ArchiveTlsMode")->currentText(),
            QStringLiteral("шифрование и проверка сервера (verify-full)"));
  EXPECT_EQ(Child<QLineEdit>("ArchiveRootCertificate")->text(),
            QStringLiteral("/etc/kestrova/root.crt"));
  EXPECT_EQ(Child<QSpinBox>("ArchivePort")->text(), QStringLiteral("по умолчанию"));
  // Closes the dialog without writing, so that the next showing reads the file saved below.
  Click("CancelBtn");

  ArchiveSettings noMode = StationServer();
  noMode.tlsMode.reset();
  ASSERT_EQ(SaveArchiveSettings(folder_.Path(), noMode), WriteOutcome::Written);
  dialog_->show();
  auto* mode = Child<QComboBox>("ArchiveTlsMode");
  // An unset mode is no selection at all, which lets the combo box show its placeholder. It is not
  // an extra item, so the list holds just the modes that can be named.
  EXPECT_EQ(mode->currentIndex(), -1);
  EXPECT_EQ(mode->placeholderText(), QStringLiteral("по умолчанию (prefer)"));
  const QStringList modes{QStringLiteral("без шифрования (disable)"),
                          QStringLiteral("шифрование (require)"),
                          QStringLiteral("шифрование и проверка сервера (verify-full)")};
  // Guards the indexing in the loop. The order matters as well: the field change cases further
  // down select 0 for disable and 1 for require.
  ASSERT_EQ(mode->count(), modes.size());
  for (int i = 0; i < mode->count(); ++i) EXPECT_EQ(mode->itemText(i), modes[i]);

  // Another field changed: the mode the file never named stays unnamed.
  Child<QLineEdit>("ArchiveUser")->setText(QStringLiteral("lane3"));
  // The changed user is what makes "OK" write the file; without it the checks below would read the
  // old file and prove nothing about writing.
  Click("OKBtn");
  const ArchiveSettings stored = LoadArchiveSettings(folder_.Path());
  EXPECT_EQ(stored.user, QStringLiteral("lane3"));
  EXPECT_EQ(stored.tlsMode, std::nullopt);
  EXPECT_EQ(stored.port, std::nullopt);
  // Looks at the raw text, because the loader's answer alone would not show whether the key had
  // been left out.
  EXPECT_FALSE(test::ReadBytes(folder_.File(kArchiveSettingsFileName)).contains("sslmode"));
}

// One edit described twice: as an action on the dialog's controls and as its effect on the
// settings. The test performs the first, applies the second to StationServer() and compares the
// two results.
struct ArchiveFieldChange {
  const char* name;
  std::function<void(TPagesDlg&)> change;
  std::function<void(ArchiveSettings&)> expected;  // applied to what was there
};

void PrintTo(const ArchiveFieldChange& c, std::ostream* os) { *os << c.name; }

class ArchivePageChangeTest : public OptionsFixture,
                              public ::testing::WithParamInterface<ArchiveFieldChange> {};

// Each new field alone is a change worth writing, and is written.
TEST_P(ArchivePageChangeTest, OneFieldChangedIsSaved) {
  ASSERT_EQ(SaveArchiveSettings(folder_.Path(), StationServer()), WriteOutcome::Written);
  dialog_->show();
  // Runs after the showing, which would otherwise overwrite the edit with the file's values.
  GetParam().change(*dialog_);
  Click("OKBtn");
  ArchiveSettings expected = StationServer();
  GetParam().expected(expected);
  // Compares the settings as a whole, so the case also fails if saving one field disturbs another.
  EXPECT_TRUE(SameArchiveSettings(LoadArchiveSettings(folder_.Path()), expected));
  // Checks the case itself: if the expected settings equalled the starting ones, the test would
  // pass even when "OK" wrote nothing.
  EXPECT_FALSE(SameArchiveSettings(expected, StationServer()));
}

// Does the work of the fixture's Child for the lambdas below, which are created with the
// parameters, outside a fixture object, and are handed the dialog instead.
template <typename T>
T* Find(TPagesDlg& dialog, const char* name) {
  T* child = dialog.findChild<T*>(QLatin1String(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// The last argument turns a case's name into part of the test's name, so the names must be unique
// and made of characters gtest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Fields, ArchivePageChangeTest,
    ::testing::Values(
        ArchiveFieldChange{
            "Require",
            [](TPagesDlg& d) { Find<QComboBox>(d, "ArchiveTlsMode")->setCurrentIndex(1); },
            [](ArchiveSettings& s) { s.tlsMode = TlsMode::Require; }},
        ArchiveFieldChange{
            "Disable",
            [](TPagesDlg& d) { Find<QComboBox>(d, "ArchiveTlsMode")->setCurrentIndex(0); },
            [](ArchiveSettings& s) { s.tlsMode = TlsMode::Disable; }},
        ArchiveFieldChange{"Service",
                           [](TPagesDlg& d) {
                             // The spaces are part of the case: " st2 " must be saved as "st2".
                             Find<QLineEdit>(d, "ArchiveService")->setText(QStringLiteral(" st2 "));
                           },
                           [](ArchiveSettings& s) { s.service = QStringLiteral("st2"); }},
        ArchiveFieldChange{"NoService",
                           [](TPagesDlg& d) { Find<QLineEdit>(d, "ArchiveService")->clear(); },
                           [](ArchiveSettings& s) { s.service.clear(); }},
        ArchiveFieldChange{"RootCertificate",
                           [](TPagesDlg& d) {
                             // A path with backslashes and a space, characters that a settings
                             // file may treat specially; it must come back exactly as typed.
                             Find<QLineEdit>(d, "ArchiveRootCertificate")
                                 ->setText(QStringLiteral(R"(C:\Program Files\Kestrova\ca.pem)"));
                           },
                           [](ArchiveSettings& s) {
                             s.rootCertificate =
                                 QStringLiteral(R"(C:\Program Files\Kestrova\ca.pem)");
                           }},
        ArchiveFieldChange{"Port",
                           [](TPagesDlg& d) { Find<QSpinBox>(d, "ArchivePort")->setValue(6432); },
                           [](ArchiveSettings& s) { s.port = 6432; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Each new field has its caption as buddy and is named by it without the
// colon; all of them close with SQLite and open with the server.
TEST_F(OptionsFixture, ArchivePageNewFieldsAreNamedAndFollowTheEngine) {
  dialog_->show();
  const std::pair<const char*, const char16_t*> fields[] = {
      {"ArchiveService", u"Служба:"},
      {"ArchiveTlsMode", u"Шифрование:"},
      {"ArchiveRootCertificate", u"Корневой сертификат:"}};
  const QList<QLabel*> labels = dialog_->findChildren<QLabel*>();
  for (const auto& [name, caption] : fields) {
    auto* field = Child<QWidget>(name);
    // The label is looked up by its buddy link and not by its text, so a caption placed beside a
    // field but not tied to it fails.
    const auto label = std::find_if(labels.begin(), labels.end(),
                                    [&](const QLabel* l) { return l->buddy() == field; });
    ASSERT_NE(label, labels.end()) << name;
    EXPECT_EQ((*label)->text(), QString::fromUtf16(caption));
    // chopped(1) drops the colon: "Служба:" gives the name "Служба", which is what a screen reader
    // announces.
    EXPECT_EQ(field->accessibleName(), QString::fromUtf16(caption).chopped(1));
    EXPECT_FALSE(field->isEnabled()) << name;
  }
  auto* choose = Child<QAbstractButton>("ArchiveRootCertificateChoose");
  EXPECT_FALSE(choose->isEnabled());
  // The button needs a name of its own, since it has no caption label to take one from in the list
  // above.
  EXPECT_FALSE(choose->accessibleName().isEmpty());
  Child<QRadioButton>("ArchivePostgres")->setChecked(true);
  for (const auto& [name, caption] : fields) EXPECT_TRUE(Child<QWidget>(name)->isEnabled()) << name;
  EXPECT_TRUE(choose->isEnabled());

  // The tab key walks the server's fields in the order they are read.
  QStringList walked;
  // The focus chain is a ring through the whole window, so the walk ends on coming back to its
  // start. The limit of 12 leaves room for the 11 expected entries and stops a walk that collects
  // too many.
  for (QWidget* at = Child<QWidget>("ArchiveHost"); walked.size() < 12;
       at = at->nextInFocusChain()) {
    // The chain also passes other pages' controls, labels and containers; the name prefix and the
    // tab focus policy filter these out.
    if (at->objectName().startsWith(QLatin1String("Archive")) &&
        (at->focusPolicy() & Qt::TabFocus) != 0) {
      walked.append(at->objectName());
    }
    // The size check is needed because a list with one entry has equal first and last elements and
    // would end the walk at once.
    if (walked.size() > 1 && walked.last() == walked.first()) break;
  }
  // The engine's two buttons come after the server's fields because the walk starts in the middle
  // of the ring; the closing ArchiveHost shows that the ring was completed.
  EXPECT_EQ(walked, QStringList({"ArchiveHost", "ArchivePort", "ArchiveDatabase", "ArchiveUser",
                                 "ArchiveService", "ArchiveTlsMode", "ArchiveRootCertificate",
                                 "ArchiveRootCertificateChoose", "ArchiveSqlite", "ArchivePostgres",
                                 "ArchiveHost"}));
}

// Whether every widget of a page's fields lies inside them whole, none
// squeezed below the height it needs (a wrapped text at its width); Qt's own
// parts of a widget are left to the widget.
void ExpectWhole(QWidget& page) {
  auto* fields = page.findChild<QWidget*>(QStringLiteral("ArchiveFields"));
  // In a helper ASSERT leaves just this function; the calling test goes on.
  ASSERT_NE(fields, nullptr);
  // Settles the geometry now instead of waiting for the event loop. The outer layout goes first,
  // since it gives the fields' widget the size within which the inner one places its children.
  page.layout()->activate();
  fields->layout()->activate();
  for (QWidget* child : fields->findChildren<QWidget*>()) {
    // isVisibleTo asks whether the widget would show if the fields did, so the result does not
    // depend on whether the page itself is on screen.
    if (!child->isVisibleTo(fields) || child->objectName().startsWith(QLatin1String("qt_"))) {
      continue;
    }
    // findChildren also returns nested widgets, whose positions are relative to their own parents;
    // mapTo brings them into the coordinates of the fields' widget.
    const QRect place(child->mapTo(fields, QPoint(0, 0)), child->size());
    EXPECT_TRUE(fields->rect().contains(place)) << child->objectName().toStdString();
    const int needed = child->hasHeightForWidth() ? child->heightForWidth(child->width())
                                                  : child->minimumSizeHint().height();
    EXPECT_GE(child->height(), needed) << child->objectName().toStdString();
  }
}

// The page shows every field whole in the fixed dialog, without scrolling
// at the program's fonts; a desk without the server driver, whose note says
// one sentence more, may scroll but squeezes nothing either.
TEST_F(OptionsFixture, ArchivePageFitsTheDialog) {
  dialog_->show();
  auto* page = Child<QWidget>("TabSheet4");
  // A tab widget gives its current page a size, so the page must be brought forward before it is
  // measured.
  Child<QTabWidget>("PageControl1")->setCurrentWidget(page);
  ExpectWhole(*page);
  // A scroll bar whose maximum is 0 has nowhere to go: the content fits the viewport.
  EXPECT_EQ(Child<QScrollArea>("ArchiveScroll")->verticalScrollBar()->maximum(), 0);

  reportuitest::RecordingFileDialogs dialogs;
  ArchivePage withoutDriver(false, dialogs);
  withoutDriver.Show(ArchiveSettings{});
  // This page stands outside the dialog, so it is given the size of the dialog's page; at another
  // width the note would wrap differently.
  withoutDriver.resize(page->size());
  withoutDriver.show();
  ExpectWhole(withoutDriver);
}

// "..." asks for the file where the present one is, and takes the answer;
// a cancelled dialog leaves the field.
TEST(ArchivePageRootCertificate, ChosenFileFillsTheField) {
  // Declared before the page, which uses it, so that it outlives the page.
  reportuitest::RecordingFileDialogs dialogs;
  ArchivePage page(true, dialogs);
  page.Show(StationServer());
  auto* field = page.findChild<QLineEdit*>(QStringLiteral("ArchiveRootCertificate"));
  auto* choose = page.findChild<QAbstractButton*>(QStringLiteral("ArchiveRootCertificateChoose"));
  ASSERT_NE(field, nullptr);
  ASSERT_NE(choose, nullptr);

  // The answer is set before the click, because the click asks for the file and fills the field
  // before it returns.
  dialogs.Choose(QStringLiteral("/srv/station certs/ca.pem"));
  choose->click();
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_FALSE(dialogs.asked[0].save);
  // The present path is split for the dialog: "/etc/kestrova/root.crt" gives the folder
  // "/etc/kestrova" and the name "root.crt".
  EXPECT_EQ(dialogs.asked[0].startFolder, QStringLiteral("/etc/kestrova"));
  EXPECT_EQ(dialogs.asked[0].suggestedName, QStringLiteral("root.crt"));
  EXPECT_EQ(field->text(), QStringLiteral("/srv/station certs/ca.pem"));
  EXPECT_EQ(page.Settings().rootCertificate, QStringLiteral("/srv/station certs/ca.pem"));

  dialogs.Cancel();
  choose->click();
  ASSERT_EQ(dialogs.asked.size(), 2u);
  // The second question starts from the path just chosen, though nothing was saved in between: the
  // start folder follows the field and not the settings given to Show.
  EXPECT_EQ(dialogs.asked[1].startFolder, QStringLiteral("/srv/station certs"));
  EXPECT_EQ(field->text(), QStringLiteral("/srv/station certs/ca.pem"));
}

}  // namespace
}  // namespace kestrova::optionstest
