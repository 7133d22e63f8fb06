// Printing: the line spacing rule, a report printed to PDF with its lines at
// their printer-pixel places, and the chart's white background put back.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <stdexcept>

#include "printing/MonospacedFont.h"
#include "printing/Printing.h"
#include "printing/PrintingPdfReader.h"
#include "printing/PrintingRecorder.h"
#include "support/TempFolder.h"

namespace kestrova::printingtest {
namespace {

using kestrova::test::ReadBytes;
using kestrova::test::TempFolder;

// Checks printing by its results: the fixtures swap the print dialog for a recorder that sends the
// printer to a PDF file, and that file is read back for page sizes and text positions. The spacing
// rule is checked on its own with plain numbers first. The chart tests build on the same fixture
// and add a background colour, which the print call changes through a callback and must put back
// whether printing succeeds, is cancelled or throws.
struct SpacingCase {
  int dotsPerInch;
  int fontHeight;
  int lineSpacing;
};
// GoogleTest finds this by its name and argument type, and shows a case as its resolution instead
// of raw bytes.
void PrintTo(const SpacingCase& c, std::ostream* out) { *out << c.dotsPerInch << " dpi"; }

class ReportLineSpacingRule : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(ReportLineSpacingRule, IsOneAndAHalfFontHeightsRoundedHalfToEven) {
  // The height is 12 points in pixels: 162 * 12 / 72 is 27. The spacing is then 27 * 1.5 = 40.5, a
  // tie that goes to the even 40.
  EXPECT_EQ(ReportFontHeight(GetParam().dotsPerInch), GetParam().fontHeight);
  EXPECT_EQ(ReportLineSpacing(GetParam().dotsPerInch), GetParam().lineSpacing);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ReportLineSpacingRule,
                         ::testing::Values(SpacingCase{600, 100, 150}, SpacingCase{300, 50, 75},
                                           // 37.5 goes up to the even 38, 40.5 down to 40.
                                           SpacingCase{150, 25, 38}, SpacingCase{162, 27, 40},
                                           // 33.3 rounds to 33, 33.8 to 34.
                                           SpacingCase{200, 33, 50}, SpacingCase{203, 34, 51}));

QStringList NumberedLines(int count) {
  QStringList lines;
  for (int i = 0; i < count; ++i) lines << QStringLiteral("Строка %1 отчета").arg(i + 1);
  return lines;
}

class PrintingFixture : public ::testing::Test {
 protected:
  // The path must be set before printing, as the recorder passes it to the printer only when
  // asked.
  void SetUp() override { dialogs_.pdfFile = folder_.File(QStringLiteral("printout.pdf")); }

  PdfDocument Printout() const { return ReadPdf(ReadBytes(dialogs_.pdfFile)); }

  TempFolder folder_;
  RecordingPrintDialogs dialogs_;
  // Built from dialogs_, which must therefore be declared before it.
  TPrinting printing_{dialogs_};
};

TEST_F(PrintingFixture, ReportLinesLandOneAndAHalfLinesApartOnOnePage) {
  printing_.PrintReport(NumberedLines(28), nullptr);

  const PdfDocument printout = Printout();
  ASSERT_EQ(printout.pageSizes.size(), 1u);
  EXPECT_LT(printout.pageSizes[0].width(), printout.pageSizes[0].height());  // portrait
  ASSERT_EQ(printout.texts.size(), 28u);
  // 12 points at 600 dpi.
  EXPECT_DOUBLE_EQ(printout.texts[0].fontPixels, 100);

  // This must be the same family and size as the report's, measured on the printer, because an
  // ascent in screen pixels would not match positions in the PDF.
  QFont font = MonospacedFont(kPrintFontFamily);
  font.setPointSize(12);
  // The top of a character cell lies a whole font ascent above its baseline.
  const int ascent = QFontMetrics(font, &printing_.Printer()).ascent();
  for (int i = 0; i < 28; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(printout.texts[i].x, 200);
    // The first line's top is at 20 and each next one is 150 lower, so the last is at 20 + 27 *
    // 150 = 4070.
    EXPECT_NEAR(printout.texts[i].baseline - ascent, 20 + i * 150, 0.01);
  }
  EXPECT_NEAR(printout.texts[27].baseline - ascent, 4070, 0.01);
}

TEST_F(PrintingFixture, ReportFontIsMonospacedEvenWithoutLucidaConsole) {
  // QFontInfo describes the font that was really matched, not the one asked for.
  EXPECT_TRUE(QFontInfo(MonospacedFont(kPrintFontFamily)).fixedPitch());
}

TEST_F(PrintingFixture, CancelledPrintDialogPrintsNothing) {
  dialogs_.confirm = false;
  printing_.PrintReport(NumberedLines(3), nullptr);
  // Shows that the dialog was reached, so the missing file comes from the cancel and not from an
  // earlier exit.
  EXPECT_EQ(dialogs_.asked, 1);
  EXPECT_FALSE(QFileInfo::exists(dialogs_.pdfFile));
}

// The chart stand-in: any widget; its background is what the callback sets.
class ChartPrintFixture : public PrintingFixture {
 protected:
  void SetUp() override {
    // The base must run too, or the recorder would have no file name.
    PrintingFixture::SetUp();
    chart_.resize(640, 400);
    // Copies the colour at the moment the dialog is open; after the call the background is already
    // restored.
    dialogs_.whileOpen = [this] { backgroundWhileOpen_ = background_; };
  }

  void PrintChart() {
    printing_.PrintChart(
        chart_, [this](const QColor& colour) { background_ = colour; }, configured_, nullptr);
  }

  QLabel chart_{QStringLiteral("Дымность")};
  const QColor configured_{0, 0, 128};
  QColor background_ = configured_;
  // Starts as an invalid colour, so it can equal white only if the probe ran while white was set.
  QColor backgroundWhileOpen_;
};

TEST_F(ChartPrintFixture, ConfirmedPrintIsOneLandscapePageOnWhite) {
  PrintChart();
  EXPECT_EQ(backgroundWhileOpen_, QColor(Qt::white));
  EXPECT_EQ(background_, configured_);
  const PdfDocument printout = Printout();
  ASSERT_EQ(printout.pageSizes.size(), 1u);
  EXPECT_GT(printout.pageSizes[0].width(), printout.pageSizes[0].height());
  EXPECT_FALSE(printout.texts.empty());
  // The next report goes out in the orientation the printer had.
  EXPECT_EQ(printing_.Printer().pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(ChartPrintFixture, CancelledPrintRestoresTheConfiguredBackground) {
  dialogs_.confirm = false;
  PrintChart();
  EXPECT_EQ(backgroundWhileOpen_, QColor(Qt::white));
  EXPECT_EQ(background_, configured_);
  EXPECT_FALSE(QFileInfo::exists(dialogs_.pdfFile));
}

TEST_F(ChartPrintFixture, FailedPrintRestoresTheConfiguredBackground) {
  // Replaces the probe from SetUp. The exception leaves Ask in the middle of PrintChart, and since
  // nothing here catches it, the test also needs PrintChart to keep it from escaping.
  dialogs_.whileOpen = [] { throw std::runtime_error("the printer went away"); };
  PrintChart();
  EXPECT_EQ(background_, configured_);
}

}  // namespace
}  // namespace kestrova::printingtest
