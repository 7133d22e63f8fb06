// Printing the report lines at fixed printer-pixel positions on one page, and
// the trace chart on one landscape page with a white background.
#pragma once

#include <QColor>
#include <QPrinter>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace kestrova {

class PrintDialogs;

inline constexpr int kReportPointSize = 12;
inline constexpr int kReportLeft = 200;  // printer pixels
inline constexpr int kReportTop = 20;    // printer pixels

// H, the report font's height in printer pixels: 12 points at that many dots
// per inch, to the nearest pixel.
int ReportFontHeight(int dotsPerInch);
// L = 1.5 × H to the nearest pixel, a half going to the even neighbour: 150
// at 600 dpi.
int ReportLineSpacing(int dotsPerInch);

// Line i with the top of its characters at x = 200, y = 20 + i × L, black,
// "Lucida console" 12 pt. Everything goes to the first page; what falls below
// it is not printed. False when the printer could not be started.
bool PrintReportLines(QPrinter& printer, const QStringList& lines);

// The chart as large as the page allows, its shape kept, at the top of the page.
bool PrintChartPage(QPrinter& printer, QWidget& chart);

// Sets the trace chart's background colour.
using ChartBackground = std::function<void(const QColor&)>;

// The print commands. The chosen printer is kept from one job to the next.
class TPrinting {
 public:
  // dialogs must outlive this object.
  explicit TPrinting(PrintDialogs& dialogs);

  // Asks for the printer and prints the lines; nothing is reported to the
  // operator. True once the printer took the page.
  bool PrintReport(const QStringList& lines, QWidget* parent);

  // The background is white while the print dialog is open and the page is
  // drawn, and `configured` again afterwards, whether the print was
  // confirmed, cancelled or failed. The printer's orientation is restored too.
  void PrintChart(QWidget& chart, const ChartBackground& setBackground, const QColor& configured,
                  QWidget* parent);

  // Asks for the printer and lets `draw` print its pages on it; a failure
  // leaves a line in the log, and the operator is told nothing.
  void PrintPages(const std::function<bool(QPrinter&)>& draw, const char* what, QWidget* parent);

  // Made at its first use: setting a printer up asks the print system for
  // its printers, which the main window need not wait for at start-up.
  QPrinter& Printer();

 private:
  PrintDialogs& dialogs_;
  std::optional<QPrinter> printer_;
};

}  // namespace kestrova
