// Every window at the display scale this program runs at (QT_SCALE_FACTOR,
// set per run by ctest: 125 %, 150 %, 200 %), and with a font wider than the
// one the layout was tried with: every caption whole, and the trace chart's
// axis numbers never shortened to "...".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "display/TraceChart.h"
#include "support/RunEventLoop.h"
#include "windows/MainWindowFixture.h"
#include "windows/ProgramDialogs.h"

namespace kestrova {
namespace {

// The caption as drawn: a mnemonic's mark is not.
QString Shown(const QString& caption) {
  QString shown = caption;
  shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  shown.remove(QLatin1Char('&'));
  shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return shown;
}

int WidestLine(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    widest = std::max(widest, metrics.horizontalAdvance(line));
  }
  return widest;
}

bool Shown(const QWidget& widget, const QWidget& window) {
  for (const QWidget* w = &widget; w && w != &window; w = w->parentWidget()) {
    if (w->isHidden()) return false;
  }
  return true;
}

// The captions cut by the widget that draws them: labels and buttons whose
// text (and picture) is wider than the room they have.
QStringList CutCaptions(QWidget& window) {
  QStringList cut;
  for (QLabel* label : window.findChildren<QLabel*>()) {
    if (!Shown(*label, window) || label->wordWrap() || label->text().isEmpty() ||
        label->textFormat() == Qt::RichText || !label->pixmap().isNull()) {
      continue;
    }
    // A label whose size policy lets it be cut (a status line) says so itself.
    if (label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored) continue;
    const QString text = Shown(label->text());
    if (WidestLine(label->fontMetrics(), text) > label->contentsRect().width()) {
      cut << label->objectName() + QStringLiteral(": ") + text;
    }
  }
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (!Shown(*button, window) || button->text().isEmpty()) continue;
    const QString text = Shown(button->text());
    const int indicator = qobject_cast<QPushButton*>(button) ? 0 : button->iconSize().width() + 8;
    const int picture = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    if (WidestLine(button->fontMetrics(), text) + indicator + picture > button->width()) {
      cut << button->objectName() + QStringLiteral(": ") + text;
    }
  }
  return cut;
}

// The texts of a chart's scene that Qt Charts shortened for want of room.
QStringList ShortenedChartTexts(TraceChart& chart) {
  QStringList shortened;
  for (QGraphicsItem* item : chart.view()->scene()->items()) {
    QString text;
    if (auto* rich = dynamic_cast<QGraphicsTextItem*>(item)) text = rich->toPlainText();
    if (auto* simple = dynamic_cast<QGraphicsSimpleTextItem*>(item)) text = simple->text();
    if (item->isVisible() &&
        (text.contains(QStringLiteral("...")) || text.contains(QChar(0x2026)))) {
      shortened << text;
    }
  }
  return shortened;
}

class ScaleTest : public test::MainWindowTest {
 protected:
  // The charts lay their axes out at the next turn of the event loop.
  static void ShowLaidOut(QWidget& window) {
    test::ShowLaidOut(window);
    test::RunEventLoopFor(std::chrono::milliseconds(50));
  }

  void CheckDialogs() {
    for (QWidget* window : dialogs_.Windows()) {
      ShowLaidOut(*window);
      EXPECT_EQ(CutCaptions(*window), QStringList()) << window->objectName().toStdString();
      window->hide();
    }
  }

  void CheckMainWindow(const QSize& size) {
    TForm1& window = StartWindow();
    window.resize(size);
    for (int view = 0; view < 3; ++view) {
      ShowView(view);
      ShowLaidOut(window);
      EXPECT_EQ(CutCaptions(window), QStringList()) << "view " << view;
    }
    ShowView(1);
    EXPECT_EQ(ShortenedChartTexts(*window.Controls().Chart3), QStringList());
    ShowView(2);
    window.showMaximized();
    ShowLaidOut(window);
    EXPECT_EQ(CutCaptions(window), QStringList()) << "maximised";
    ShowView(1);
    ShowLaidOut(window);
    EXPECT_EQ(ShortenedChartTexts(*window.Controls().Chart3), QStringList()) << "maximised";
    // The notice line with two notices standing, at the designed size.
    emit window.TestArchive().UpgradeNeeded(true);
    emit window.TestArchive().AvailabilityChanged(false);
    window.showNormal();
    window.resize(size);
    ShowLaidOut(window);
    EXPECT_EQ(CutCaptions(window), QStringList()) << "two notices";
  }

  test::ProgramDialogs dialogs_{folder_};
};

// The designed size of the main window.
constexpr QSize kDesignedSize{715, 508};

TEST_F(ScaleTest, EveryCaptionIsWholeAtThisScale) {
  CheckMainWindow(kDesignedSize);
  CheckDialogs();
}

// A desk without Arial, whose own font is also wider than the one the
// dialogs were laid out with (a Windows prefix of Wine without either): the
// main window's texts and the dialogs' in a monospaced font, among the
// widest there are.
TEST_F(ScaleTest, EveryCaptionIsWholeInAWiderFont) {
  const QString wide = QStringLiteral("DejaVu Sans Mono");
  const QFont desksFont = QApplication::font();
  QFont::insertSubstitution(QStringLiteral("Arial"), wide);
  QFont wider = desksFont;
  wider.setFamily(wide);
  QApplication::setFont(wider);
  CheckMainWindow(kDesignedSize);
  CheckDialogs();
  QApplication::setFont(desksFont);
  QFont::removeSubstitutions(QStringLiteral("Arial"));
}

}  // namespace
}  // namespace kestrova
