// The chart commands on the real trace chart: the metafile holds the foot
// text, the bitmap has the chart's screen size, and a printout is drawn on
// white in lines and text while the chart gets its own background back.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include "display/TraceChart.h"
#include "printing/ChartPicture.h"
#include "printing/PrintDialogs.h"
#include "printing/Printing.h"

namespace kestrova::optionstest {
namespace {

// Points the printer at a PDF file and notes the chart's background meanwhile.
class PdfPrintDialogs : public PrintDialogs {
 public:
  QString pdfFile;
  bool confirm = true;
  const TraceChart* chart = nullptr;
  QColor backgroundWhileOpen;

  bool Ask(QWidget*, QPrinter& printer) override {
    backgroundWhileOpen = chart->PlotBackground();
    if (!confirm) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfFile);
    printer.setResolution(300);
    return true;
  }
};

class ReportFilesTraceChart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    chart_.resize(640, 400);
    chart_.ResetChart(false);
    chart_.SetTitleLines({QStringLiteral("Поставщик"), QStringLiteral("№ авт.: А123АА")});
    for (int tick = 0; tick < 40; ++tick)
      chart_.AddMaxSpeedTracePoint(true, 100 + tick * 10, false);
    chart_.SetPlotBackground(kConfigured);
    chart_.show();
    dialogs_.chart = &chart_;
    dialogs_.pdfFile = folder_.filePath(QStringLiteral("chart.pdf"));
  }

  QByteArray Read(const QString& name) const {
    QFile file(folder_.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  void Print() {
    printing_.PrintChart(
        chart_, [this](const QColor& colour) { chart_.SetPlotBackground(colour); }, kConfigured,
        nullptr);
  }

  const QColor kConfigured{0, 0, 0};
  QTemporaryDir folder_;
  TraceChart chart_;
  PdfPrintDialogs dialogs_;
  TPrinting printing_{dialogs_};
};

TEST_F(ReportFilesTraceChart, MetafileCarriesTheFootTextAsText) {
  ASSERT_TRUE(SaveChartMetafile(chart_, folder_.filePath(QStringLiteral("g1.emf"))));
  const QByteArray bytes = Read(QStringLiteral("g1.emf"));
  const QString foot = QuantityFootLine(false).trimmed();
  const QByteArray utf16(reinterpret_cast<const char*>(foot.utf16()), foot.size() * 2);
  EXPECT_TRUE(bytes.contains(utf16));
  EXPECT_EQ(bytes.mid(40, 4), QByteArray(" EMF"));
}

TEST_F(ReportFilesTraceChart, BitmapHasTheChartsScreenSize) {
  ASSERT_TRUE(SaveChartBitmap(chart_, folder_.filePath(QStringLiteral("g1.bmp"))));
  const QImage picture(folder_.filePath(QStringLiteral("g1.bmp")), "BMP");
  EXPECT_EQ(picture.size(), QSize(640, 400));
}

TEST_F(ReportFilesTraceChart, PrintoutIsDrawnOnWhiteAsLinesAndText) {
  Print();
  EXPECT_EQ(dialogs_.backgroundWhileOpen, QColor(Qt::white));
  EXPECT_EQ(chart_.PlotBackground(), kConfigured);
  const QByteArray pdf = Read(QStringLiteral("chart.pdf"));
  ASSERT_FALSE(pdf.isEmpty());
  // A picture of the page would come as an image; the chart comes as fonts.
  EXPECT_FALSE(pdf.contains("/Subtype /Image"));
  EXPECT_TRUE(pdf.contains("/FontFile2"));
}

TEST_F(ReportFilesTraceChart, CancelledPrintGivesTheChartItsBackgroundBack) {
  dialogs_.confirm = false;
  Print();
  EXPECT_EQ(dialogs_.backgroundWhileOpen, QColor(Qt::white));
  EXPECT_EQ(chart_.PlotBackground(), kConfigured);
  EXPECT_FALSE(QFile::exists(dialogs_.pdfFile));
}

}  // namespace
}  // namespace kestrova::optionstest
