// Printing the report lines at fixed printer-pixel positions on one page, and
// the trace chart on one landscape page with a white background.
#include "printing/Printing.h"

#include <QDebug>
#include <QPainter>
#include <QPicture>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "logging/Categories.h"
#include "logging/CaughtException.h"
#include "printing/MonospacedFont.h"
#include "printing/PrintDialogs.h"

namespace kestrova {

namespace {

constexpr int kPointsPerInch = 72;
constexpr double kLineSpacingFactor = 1.5;

// Puts the chart's background back however the printing ends.
class BackgroundRestorer {
 public:
  BackgroundRestorer(const ChartBackground& setBackground, const QColor& configured)
      : setBackground_(setBackground), configured_(configured) {}
  ~BackgroundRestorer() {
    try {
      setBackground_(configured_);
    } catch (...) {
      LogCaughtException(lcPrinting(), "putting the chart's background back");
    }
  }
  BackgroundRestorer(const BackgroundRestorer&) = delete;
  BackgroundRestorer& operator=(const BackgroundRestorer&) = delete;

 private:
  const ChartBackground& setBackground_;
  QColor configured_;
};

// Leaves the printer in the orientation it had before the chart.
class OrientationRestorer {
 public:
  explicit OrientationRestorer(QPrinter& printer)
      : printer_(printer), previous_(printer.pageLayout().orientation()) {}
  ~OrientationRestorer() { printer_.setPageOrientation(previous_); }
  OrientationRestorer(const OrientationRestorer&) = delete;
  OrientationRestorer& operator=(const OrientationRestorer&) = delete;

 private:
  QPrinter& printer_;
  QPageLayout::Orientation previous_;
};

}  // namespace

int ReportFontHeight(int dotsPerInch) {
  return static_cast<int>(std::lround(double(kReportPointSize) * dotsPerInch / kPointsPerInch));
}

int ReportLineSpacing(int dotsPerInch) {
  // nearbyint rounds a half to the even neighbour in the default rounding mode.
  return static_cast<int>(std::nearbyint(kLineSpacingFactor * ReportFontHeight(dotsPerInch)));
}

bool PrintReportLines(QPrinter& printer, const QStringList& lines) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  QFont font = MonospacedFont(kPrintFontFamily);
  font.setPointSize(kReportPointSize);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const int spacing = ReportLineSpacing(printer.logicalDpiY());
  // Positions name the top of the characters; Qt draws from the baseline.
  const qreal ascent = painter.fontMetrics().ascent();
  for (int i = 0; i < lines.size(); ++i) {
    painter.drawText(QPointF(kReportLeft, kReportTop + i * spacing + ascent), lines[i]);
  }
  return painter.end();
}

bool PrintChartPage(QPrinter& printer, QWidget& chart) {
  if (chart.width() <= 0 || chart.height() <= 0) return false;
  // Rendered straight onto a printer, a widget becomes one picture the size
  // of the page; recorded first, it reaches the printer as lines and text.
  QPicture recording;
  chart.render(&recording);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // A recording plays back scaled from its own resolution to the printer's.
  const QSizeF played = QSizeF(chart.size()) * printer.logicalDpiX() / recording.logicalDpiX();
  const QRect page = painter.viewport();
  const qreal scale = std::min(page.width() / played.width(), page.height() / played.height());
  painter.translate((page.width() - played.width() * scale) / 2, 0);
  painter.scale(scale, scale);
  painter.drawPicture(0, 0, recording);
  return painter.end();
}

TPrinting::TPrinting(PrintDialogs& dialogs) : dialogs_(dialogs) {}

QPrinter& TPrinting::Printer() {
  if (!printer_) printer_.emplace(QPrinter::HighResolution);
  return *printer_;
}

bool TPrinting::PrintReport(const QStringList& lines, QWidget* parent) {
  try {
    QPrinter& printer = Printer();
    if (!dialogs_.Ask(parent, printer)) return false;
    if (PrintReportLines(printer, lines)) return true;
    qCWarning(lcPrinting) << "the report not printed: the printer" << printer.printerName()
                          << "refused the page";
  } catch (...) {
    LogCaughtException(lcPrinting(), "printing the report");
  }
  return false;
}

void TPrinting::PrintPages(const std::function<bool(QPrinter&)>& draw, const char* what,
                           QWidget* parent) {
  try {
    QPrinter& printer = Printer();
    if (!dialogs_.Ask(parent, printer)) return;
    const OrientationRestorer orientation(printer);
    if (!draw(printer)) {
      qCWarning(lcPrinting) << what << "not printed: the printer" << printer.printerName()
                            << "refused a page";
    }
  } catch (...) {
    LogCaughtException(lcPrinting(), what);
  }
}

void TPrinting::PrintChart(QWidget& chart, const ChartBackground& setBackground,
                           const QColor& configured, QWidget* parent) {
  const BackgroundRestorer restorer(setBackground, configured);
  try {
    setBackground(Qt::white);
    QPrinter& printer = Printer();
    if (!dialogs_.Ask(parent, printer)) return;
    const OrientationRestorer orientation(printer);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!PrintChartPage(printer, chart)) {
      qCWarning(lcPrinting) << "the chart not printed: no chart to draw, or the printer"
                            << printer.printerName() << "refused the page";
    }
  } catch (...) {
    LogCaughtException(lcPrinting(), "printing the chart");
  }
}

}  // namespace kestrova
