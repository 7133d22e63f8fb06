// TAboutBox: the program's information window with the product name and
// version, the supplier's addresses and the instrument's picture.
#include "about/About4.h"

#include <QDebug>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "about/DocumentOpener.h"
#include "about/JpegImage.h"
#include "logging/Categories.h"

namespace kestrova {

namespace {

// The panel and the OK and Cancel buttons are placed in the dialog's coordinates, the icon,
// picture and product button in the panel's. The panel leaves 8 pixels on the left and right (8 +
// 582 + 8 = 598) and ends at 250, above the buttons at 258.
constexpr QSize kClientSize{598, 298};
constexpr QRect kPanel{8, 8, 582, 242};
constexpr QRect kIcon{8, 8, 41, 33};
constexpr QRect kInstrumentImage{333, 8, 241, 185};
constexpr QRect kProductButton{8, 204, 170, 30};
constexpr QRect kOkButton{200, 258, 89, 33};
constexpr QRect kCancelButton{309, 258, 89, 33};
constexpr int kFontPixels = 14;
constexpr int kLineHeight = 19;
constexpr QSize kProductSignSize{16, 16};

const char* const kIconResource = ":/about/icon.png";
const char* const kInstrumentResource = ":/about/instrument.jpg";
const char* const kProductSignResource = ":/about/produkt.png";

// A label at a fixed place of the panel, as the window was designed.
QLabel* AddLabel(QWidget* panel, const char* objectName, const QString& text, QPoint at) {
  // The panel owns the label as its Qt parent and deletes it.
  auto* label = new QLabel(text, panel);
  label->setObjectName(QLatin1String(objectName));
  label->move(at);
  label->adjustSize();
  return label;
}

// The rights holder and how to reach it: the supplier's own content.
struct SupplierLine {
  const char* objectName;
  const char16_t* text;
};
// The array order is the order on screen, from top to bottom.
constexpr SupplierLine kSupplierLines[] = {
    {"WebLine1", u"www.example.com"},
    {"WebLine2", u"shop.example.com"},
    {"PhoneFaxLine", u"тел./факс: +7 (000) 000-00-00"},
    {"PhoneLine", u"тел.: +7 (000) 000-00-01"},
    {"MailLine1", u"info@example.com"},
    {"MailLine2", u"service@example.com"},
};

// The project version, CMake's project(VERSION), in the about box's form:
// 1.0.2 reads "1.00.0002". The installers carry the same version.
QString VersionText() {
  // The widths are minimums: a patch number of more than four digits is shown whole, not cut.
  return QStringLiteral("%1.%2.%3")
      .arg(KESTROVA_VERSION_MAJOR)
      .arg(KESTROVA_VERSION_MINOR, 2, 10, QLatin1Char('0'))
      .arg(KESTROVA_VERSION_PATCH, 4, 10, QLatin1Char('0'));
}

// A resource that cannot be opened gives a null image. The label then stays empty and the window
// still opens, with only a warning in the log.
QImage LoadInstrumentPicture() {
  QFile file{QString::fromLatin1(kInstrumentResource)};
  if (!file.open(QIODevice::ReadOnly)) {
    qCWarning(lcUi) << "the instrument picture not read:" << file.errorString();
    return {};
  }
  return DecodeJpeg(file.readAll());
}

}  // namespace

TAboutBox::TAboutBox(const DocumentOpener& documents, QWidget* parent)
    : QDialog(parent), documents_(documents) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About"));
  // Nothing here is managed by a layout, so the children would not follow a change of size; the
  // fixed size keeps the placement valid.
  setFixedSize(kClientSize);
  QFont font(QStringLiteral("Arial"));
  // A size in pixels keeps the text in step with positions that are also in pixels; a size in
  // points would vary with the screen's resolution.
  font.setPixelSize(kFontPixels);
  font.setBold(true);
  // The font must be set before BuildPanel(), because the labels inherit it and AddLabel() sizes
  // each one to its text there and then.
  setFont(font);

  BuildPanel();

  auto* okButton = new QPushButton(QStringLiteral("OK"), this);
  okButton->setObjectName(QStringLiteral("OKButton"));
  okButton->setGeometry(kOkButton);
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);

  auto* cancelButton = new QPushButton(QStringLiteral("Отмена"), this);
  cancelButton->setObjectName(QStringLiteral("CancelButton"));
  cancelButton->setGeometry(kCancelButton);
  connect(cancelButton, &QPushButton::clicked, this, &TAboutBox::CancelButtonClick);
}

void TAboutBox::BuildPanel() {
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setGeometry(kPanel);

  auto* icon = new QLabel(panel);
  icon->setObjectName(QStringLiteral("ProgramIcon"));
  icon->setGeometry(kIcon);
  icon->setScaledContents(true);
  icon->setPixmap(QPixmap(QLatin1String(kIconResource)));

  AddLabel(panel, "ProductNameLabel", QStringLiteral("Product Name :"), {64, 8});
  AddLabel(panel, "ProductName", QStringLiteral("КЕСТРОВА"), {196, 8});
  AddLabel(panel, "VersionLabel", QStringLiteral("Version :"), {64, 30});
  AddLabel(panel, "Version", VersionText(), {196, 30});
  AddLabel(panel, "CopyrightLabel", QStringLiteral("Copyright :"), {8, 56});
  AddLabel(panel, "Copyright", QStringLiteral("ООО «Пример-Прибор»"), {110, 56});
  // Six lines of 19 pixels from 82 end at 196, just above the product button at 204. A seventh
  // line would run into it.
  int top = 82;
  for (const SupplierLine& line : kSupplierLines) {
    AddLabel(panel, line.objectName, QString::fromUtf16(line.text), {8, top});
    top += kLineHeight;
  }

  auto* productButton = new QPushButton(QStringLiteral("о продукции"), panel);
  productButton->setObjectName(QStringLiteral("ProductButton"));
  productButton->setGeometry(kProductButton);
  productButton->setIcon(QIcon(QLatin1String(kProductSignResource)));
  productButton->setIconSize(kProductSignSize);
  // Right to left puts the picture after the caption; the caption reads as before.
  productButton->setLayoutDirection(Qt::RightToLeft);
  // Push buttons in a dialog are auto-default unless told otherwise, so with the focus here Enter
  // would make this the default button in place of OK.
  productButton->setAutoDefault(false);
  connect(productButton, &QPushButton::clicked, this, &TAboutBox::ProductButtonClick);

  // The label is kept in a member because eventFilter() recognises the picture by this pointer.
  instrumentImage_ = new QLabel(panel);
  instrumentImage_->setObjectName(QStringLiteral("InstrumentImage"));
  instrumentImage_->setGeometry(kInstrumentImage);
  instrumentImage_->setScaledContents(true);
  instrumentImage_->setPixmap(QPixmap::fromImage(LoadInstrumentPicture()));
  // A QLabel has no clicked signal, so the dialog watches the label's events and makes the click
  // itself.
  instrumentImage_->installEventFilter(this);
}

void TAboutBox::OKButtonClick() { accept(); }

void TAboutBox::CancelButtonClick() { reject(); }

// The box is closed before the document is asked for, so a warning about a
// missing document stands over the main window alone.
void TAboutBox::ProductButtonClick() {
  reject();
  // The parent window is passed on instead of this dialog, which is already hidden; it is null
  // when the box was created without a parent.
  documents_.OpenDocument(kProductDocument, parentWidget());
}

void TAboutBox::InstrumentImageClick() { ProductButtonClick(); }

// The box is centred each time it is shown, over the whole screen and not just the area free of
// task bars. The frame's rectangle is used because move() places the outer frame, title bar
// included.
void TAboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* shown = screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(shown->geometry().center());
    move(frame.topLeft());
  }
}

// A click counts on release of the left button while the pointer is still over the picture, so
// pressing and then dragging off it opens nothing. Returning true ends the handling of that
// release; other events go on to QDialog.
bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == instrumentImage_ && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The event's position and rect() are both in the label's own coordinates, so they compare
    // without mapping.
    if (mouse->button() == Qt::LeftButton &&
        instrumentImage_->rect().contains(mouse->position().toPoint())) {
      InstrumentImageClick();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace kestrova
