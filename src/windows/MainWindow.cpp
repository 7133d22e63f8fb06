// TForm1's life: creation with the settings, folders and placement, the first
// showing with the norms line and the connection, the layout, and the close query.
#include "windows/MainWindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <exception>
#include <limits>

#include "about/About4.h"
#include "archivewindows/ArchiveWindow.h"
#include "dialogs/Kateg.h"
#include "dialogs/Nabor1.h"
#include "dialogs/Options.h"
#include "dialogue/Engine.h"
#include "display/DisplayColors.h"
#include "documents/HeaderLinesFile.h"
#include "documents/Norms.h"
#include "documents/ProgramFolder.h"
#include "documents/SettingsFile.h"
#include "logging/Categories.h"
#include "logging/CaughtException.h"
#include "windows/ApplyLayout.h"
#include "windows/Layout.h"

namespace kestrova {

namespace {

const QString kCaption = QStringLiteral("КЕСТРОВА");

// The designed normal placement, which a window that opens maximised goes
// back to on its first restore: a 715 × 508 client area at left 168, top 106.
constexpr QPoint kDesignedTopLeft{168, 106};
constexpr QSize kDesignedClientSize{715, 508};

// Where the options dialog's defaults put the window: outer size, top left.
constexpr QSize kDefaultOuterSize{638, 478};

// The desktop area the task bar leaves free. Without any screen there is
// nothing to check the stored window against, so everything fits.
QSize QueryWorkArea() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    return screen->availableGeometry().size();
  }
  return QSize(std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
}

void GiveHintsAquaBackground() {
  QPalette hints = QToolTip::palette();
  hints.setColor(QPalette::ToolTipBase, colors::kAqua);
  hints.setColor(QPalette::ToolTipText, colors::kBlack);
  QToolTip::setPalette(hints);
}

}  // namespace

TForm1::TForm1(Station& station, QWidget* parent) : TForm1(station, nullptr, parent) {}

TForm1::TForm1(Station& station, const MainWindowSeams& seams, QWidget* parent)
    : TForm1(station, &seams, parent) {}

// The documents are looked up in the station's program folder.
TForm1::TForm1(Station& station, const MainWindowSeams* seams, QWidget* parent)
    : QMainWindow(parent),
      station_(station),
      seams_(seams != nullptr ? *seams : qtSeams_.Seams()),
      programFolder_(station.ProgramFolder()),
      documents_(programFolder_, seams_.shell, seams_.messages),
      settings_(station.Settings()),
      printing_(seams_.printDialogs),
      AboutBox([this] { return std::make_unique<TAboutBox>(documents_, this); }),
      Form2([this] { return std::make_unique<TForm2>(header_, documents_, this); }),
      Form3([this] {
        return std::make_unique<TForm3>(settings_.NormIndex, *c_.NormsField, documents_, this);
      }),
      PagesDlg([this] {
        return std::make_unique<TPagesDlg>(
            settings_, seams_.colorPicker, seams_.messages, seams_.fileDialogs,
            [this] { PlaceAtDefaults(); }, programFolder_, this);
      }),
      archiveWindow_([this] {
        return std::make_unique<ArchiveWindow>(
            ArchiveWindowServices{station_, *files_, printing_, seams_.fileDialogs,
                                  seams_.messages},
            this);
      }) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(kCaption);
  FormCreate();
}

// No tick may reach the display side once the window has gone.
TForm1::~TForm1() { station_.UnbindEvents(); }

void TForm1::FormCreate() {
  GiveHintsAquaBackground();
  station_.BindEvents(host_);

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("Client"));
  setCentralWidget(client);
  c_ = BuildMainWindowControls(client);
  client->installEventFilter(this);
  ConnectCommands();

  SelectView(kTableView);

  // Failures leave a line and no more: the dialogs still start in these folders.
  QDir folder(programFolder_);
  for (const QString& name : {QStringLiteral("Text"), QStringLiteral("Graph")}) {
    if (!folder.exists(name) && !folder.mkdir(name))
      qCWarning(lcUi) << "folder" << folder.filePath(name) << "not made";
  }

  LoadSettings(settings_, programFolder_ + kSettingsFileName);
  station_.OpenArchive();
  ConnectNotices();
  RestorePlacement();
  files_.emplace(documents_, seams_.fileDialogs, seams_.messages, settings_.ChartSaveFilter,
                 settings_.ChartOpenFilter);
  LoadHeaderLines(header_, programFolder_ + kHeaderLinesFileName);
}

void TForm1::ConnectCommands() {
  const std::pair<QPushButton*, void (TForm1::*)()> buttons[] = {
      {c_.BitBtn1, &TForm1::BitBtn1Click},   {c_.BitBtn2, &TForm1::BitBtn2Click},
      {c_.BitBtn3, &TForm1::BitBtn3Click},   {c_.BitBtn4, &TForm1::BitBtn4Click},
      {c_.BitBtn5, &TForm1::BitBtn5Click},   {c_.BitBtn6, &TForm1::BitBtn6Click},
      {c_.BitBtn7, &TForm1::BitBtn7Click},   {c_.BitBtn8, &TForm1::BitBtn8Click},
      {c_.BitBtn9, &TForm1::BitBtn9Click},   {c_.BitBtn10, &TForm1::BitBtn10Click},
      {c_.BitBtn11, &TForm1::BitBtn11Click}, {c_.BitBtn12, &TForm1::BitBtn12Click},
  };
  for (const auto& [button, command] : buttons) {
    connect(button, &QPushButton::clicked, this, command);
  }
  connect(c_.ListBox1, &QListWidget::currentRowChanged, this, &TForm1::ShowSelectedView);
  connect(c_.ListBox1, &QListWidget::itemClicked, this, &TForm1::ShowSelectedView);
  MenuCommands commands;
  commands.selectView = [this](int item) { SelectView(item); };
  commands.openChart = [this] { OpenChart(); };
  commands.saveChart = [this] { SaveChart(); };
  commands.printChart = [this] { PrintChart(); };
  commands.editTemplate = [this] { EditTemplate(); };
  commands.editNorms = [this] { EditNorms(); };
  commands.help = [this] { OpenHelp(); };
  commands.about = [this] { ShowAboutBox(); };
  commands.product = [this] { OpenProductDocument(); };
  commands.licence = [this] { OpenLicence(); };
  commands.archive = [this] { OpenArchive(); };
  menu_ = BuildMenuBar(menuBar(), c_, commands);
}

// A maximised window stays so; the record already holds the default
// placement, and a maximised window keeps it at exit.
void TForm1::PlaceAtDefaults() {
  if (isMaximized()) return;
  const QSize frame = frameGeometry().size() - size();
  move(0, 0);
  resize(kDefaultOuterSize - frame);
}

void TForm1::RestorePlacement() {
  const QSize workArea = QueryWorkArea();
  ValidatePlacement(settings_, workArea.width(), workArea.height());
  if (IsMaximized(settings_)) {
    // The normal placement under the maximised one is the designed client
    // area, which has no frame in it to take off when it is first restored.
    move(kDesignedTopLeft);
    resize(kDesignedClientSize + QSize(0, menuBar()->sizeHint().height()));
    setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  move(settings_.WindowLeft, settings_.WindowTop);
  resize(settings_.WindowWidth, settings_.WindowHeight);
  frameToTakeOff_ = true;
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  QTimer::singleShot(0, this, &TForm1::TakeFrameOffStoredSize);
  FormShow();
}

void TForm1::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  TakeFrameOffStoredSize();
}

void TForm1::TakeFrameOffStoredSize() {
  // The stored size is the outer one, but the frame is known only once the
  // window manager has framed the window; without this the window would grow
  // by its frame at every start.
  if (!shown_ || !frameToTakeOff_ || isMaximized()) return;
  const QSize frame = frameGeometry().size() - size();
  if (frame.width() <= 0 && frame.height() <= 0) return;
  frameToTakeOff_ = false;
  resize(size() - frame);
}

// The norms dialog reads the list again each time it opens; here the list is
// needed only for the line the norms field starts with.
void TForm1::FormShow() {
  QStringList normsList;
  LoadNormsList(normsList, settings_.NormIndex, programFolder_);
  try {
    c_.NormsField->setText(normsList.value(settings_.NormIndex));
    ApplyDisplayStyle();
  } catch (const std::exception&) {
    // The norms line and the styling stay as they were; the program goes on.
    LogCaughtException(lcUi(), "showing the norms line and the display style");
  }
  if (IsOn(settings_.ConnectAtStart)) station_.engine().connection.Connect();
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (closed_) {
    event->accept();
    return;
  }
  // A second close while the first one waits in its message box.
  if (closing_) {
    event->ignore();
    return;
  }
  closing_ = true;
  try {
    if (FormCloseQuery()) {
      closed_ = true;
      event->accept();
    } else {
      event->ignore();
    }
  } catch (const std::exception&) {
    LogCaughtException(lcUi(), "closing the main window");
    event->ignore();
  }
  closing_ = false;
}

// Asked first: a window that stays open has saved and closed nothing.
bool TForm1::FormCloseQuery() {
  if (WaitForRecordsAtRisk()) return false;
  const QRect outer = frameGeometry();
  const TWindowPlacement placement{isMaximized(), outer.top(), outer.left(), outer.height(),
                                   outer.width()};
  if (!SaveSettings(settings_, programFolder_ + kSettingsFileName, placement,
                    files_->ChartSaveFilter(), files_->ChartOpenFilter())) {
    ShowMessage(kWriteProtectedMessage);
  }
  if (header_.OrgLinesChanged) SaveHeaderLines(header_, programFolder_ + kHeaderLinesFileName);
  station_.CloseOnExit();
  return true;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralWidget() && event->type() == QEvent::Resize) LayoutMainWindow();
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::LayoutMainWindow() {
  const QWidget* client = centralWidget();
  ApplyMainWindowLayout(
      ComputeMainWindowLayout(client->width(), client->height(), IsOn(settings_.ShowNorms)), c_);
}

}  // namespace kestrova
