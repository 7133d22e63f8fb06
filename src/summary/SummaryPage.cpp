#include "summary/SummaryPage.h"

#include <QBuffer>
#include <QChartView>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <algorithm>
#include <memory>

#include "summary/SummaryCharts.h"

namespace kestrova {
namespace {

// The charts are laid out at this size in screen pixels, then scaled to the
// page's width, so a printout looks the same whatever the window's size.
constexpr QSize kChartSize{1200, 500};
constexpr int kTitlePoints = 14;
constexpr int kTextPoints = 9;
constexpr int kTablePoints = 8;
constexpr int kPdfDotsPerInch = 600;

// Works in device pixels, with y_ as the top of the next item. The page's size is read once, so
// orientation, paper and resolution must be settled before the writer is made. At 600 dpi scale_
// is 8.33, and 4 points of padding come to 33 pixels.
class PageWriter {
 public:
  PageWriter(QPagedPaintDevice& device, QPainter& painter) : device_(device), painter_(painter) {
    page_ = painter.viewport();
    // Device pixels per point.
    scale_ = device.logicalDpiY() / 72.0;
  }

  bool ok() const { return ok_; }

  // The metrics are made for the device, not the screen, or the height reserved would differ from
  // the height drawn. A text is not split between pages.
  void Text(const QString& text, int points, bool bold = false) {
    QFont font = Font(points, bold);
    const QFontMetricsF metrics(font, &device_);
    const QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, page_.width(), 1e6), Qt::TextWordWrap, text);
    Reserve(bounds.height());
    painter_.setFont(font);
    painter_.drawText(QRectF(0, y_, page_.width(), bounds.height()), Qt::TextWordWrap, text);
    y_ += bounds.height();
  }

  void Gap(double points) { y_ += points * scale_; }

  void Chart(QChartView& view) {
    // Recorded first, the chart reaches the page as lines and text.
    QPicture recording;
    // QGraphicsView's own render() takes a painter; the widget's, a device.
    static_cast<QWidget&>(view).render(&recording);
    // Playing a picture scales it by the ratio of the two resolutions, so the factor starts from
    // the played size. 1200 x 500 recorded at 96 dpi plays at 600 dpi as 7500 x 3125; on a page
    // 4500 pixels wide the factor is 0.6 and the chart takes 1875 pixels of height.
    const QSizeF played = QSizeF(view.size()) * device_.logicalDpiX() / recording.logicalDpiX();
    const double factor = page_.width() / played.width();
    Reserve(played.height() * factor);
    painter_.save();
    painter_.translate(0, y_);
    painter_.scale(factor, factor);
    painter_.drawPicture(0, 0, recording);
    painter_.restore();
    y_ += played.height() * factor;
  }

  // Column widths are settled first, since the row heights depend on how the cells wrap in them. A
  // row is kept whole, and the heading is repeated on each page the table goes on to.
  void Table(const SummaryTable& table, const QVector<QStringList>& rows) {
    const QFont font = Font(kTablePoints, false);
    const QFont bold = Font(kTablePoints, true);
    const QFontMetricsF metrics(font, &device_);
    const QFontMetricsF boldMetrics(bold, &device_);
    const double pad = 4 * scale_;
    QVector<double> widths(table.heading.size(), 0);
    for (int c = 0; c < table.heading.size(); ++c) {
      // A heading may wrap at its blanks; its longest word must fit.
      for (const QString& word : table.heading[c].split(QLatin1Char(' '))) {
        widths[c] = std::max(widths[c], boldMetrics.horizontalAdvance(word));
      }
      for (const QStringList& row : rows) {
        if (c < row.size()) widths[c] = std::max(widths[c], metrics.horizontalAdvance(row[c]));
      }
      widths[c] += 2 * pad;
    }
    // A table wider than the page shares the page out in proportion.
    double total = 0;
    for (double width : widths) total += width;
    // Widths of 600, 300 and 300 on a page of 900 are multiplied by 0.75 to 450, 225 and 225;
    // cells that no longer fit on one line then wrap.
    if (total > page_.width()) {
      for (double& width : widths) width *= page_.width() / total;
    }
    Text(table.title, kTextPoints, true);
    // Measures in the same inner width that Row draws in, or wrapped text would overrun its row.
    const auto rowHeight = [&](const QStringList& cells, const QFontMetricsF& m) {
      double height = 0;
      for (int c = 0; c < cells.size() && c < widths.size(); ++c) {
        height = std::max(height, m.boundingRect(QRectF(0, 0, widths[c] - 2 * pad, 1e6),
                                                 Qt::TextWordWrap, cells[c])
                                      .height());
      }
      return height + pad;
    };
    const double headingHeight = rowHeight(table.heading, boldMetrics);
    // Keeps the heading from standing alone at the foot: there must be room for it and a row of
    // one line.
    Reserve(headingHeight + rowHeight({QStringLiteral("0")}, metrics));
    Row(table.heading, widths, bold, headingHeight, pad, table.textColumns);
    for (const QStringList& row : rows) {
      const double height = rowHeight(row, metrics);
      // Not left to Reserve, which would turn the page without repeating the heading.
      if (y_ + height > page_.height()) {
        NewPage();
        Row(table.heading, widths, bold, headingHeight, pad, table.textColumns);
      }
      Row(row, widths, font, height, pad, table.textColumns);
    }
    Gap(kTextPoints);
  }

 private:
  QFont Font(int points, bool bold) const {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    font.setBold(bold);
    return font;
  }

  // Figures, and their headings, to the right of their column; names to the left.
  void Row(const QStringList& cells, const QVector<double>& widths, const QFont& font,
           double height, double pad, const QList<int>& textColumns) {
    painter_.setFont(font);
    double x = 0;
    for (int c = 0; c < cells.size() && c < widths.size(); ++c) {
      const int alignment = textColumns.contains(c) ? Qt::AlignLeft : Qt::AlignRight;
      painter_.drawText(QRectF(x + pad, y_, widths[c] - 2 * pad, height),
                        alignment | Qt::TextWordWrap, cells[c]);
      x += widths[c];
    }
    painter_.drawLine(QPointF(0, y_ + height - pad / 2), QPointF(x, y_ + height - pad / 2));
    y_ += height;
  }

  // Goes overleaf unless `height` still fits on this page.
  void Reserve(double height) {
    // At the top of a page nothing is gained by turning it, so an item taller than the page does
    // not leave a blank one before it.
    if (y_ > 0 && y_ + height > page_.height()) NewPage();
  }

  void NewPage() {
    if (!device_.newPage()) ok_ = false;
    y_ = 0;
  }

  QPagedPaintDevice& device_;
  QPainter& painter_;
  QRect page_;
  double scale_ = 1;
  double y_ = 0;
  bool ok_ = true;
};

std::unique_ptr<QChartView> Laid(std::unique_ptr<QChartView> view) {
  view->resize(kChartSize);
  // A chart lays itself out on its scene's next turn; the page needs it now.
  view->chart()->resize(kChartSize);
  view->chart()->layout()->activate();
  return view;
}

}  // namespace

bool PrintSummary(QPagedPaintDevice& device, const SummaryDocument& document) {
  device.setPageOrientation(QPageLayout::Portrait);
  QPainter painter;
  if (!painter.begin(&device)) return false;
  PageWriter page(device, painter);
  page.Text(QStringLiteral("Сводка испытаний"), kTitlePoints, true);
  page.Gap(4);
  for (const HeadingField& field : HeadingFields(document)) {
    page.Text(FieldText(field), kTextPoints);
  }
  page.Gap(kTextPoints);

  for (int chart = 0; chart < kSummaryCharts; ++chart) {
    page.Chart(*Laid(MakeSummaryChart(document, static_cast<SummaryChart>(chart))));
  }

  const QVector<SummaryTable> tables = SummaryTables(document);
  for (int i = 0; i < tables.size(); ++i) {
    // On paper only the steps that hold a test; the CSV keeps every step.
    page.Table(tables[i], i == kKStepsTable ? StepsHoldingTests(tables[i]).rows : tables[i].rows);
  }
  return painter.end() && page.ok();
}

QByteArray SummaryPdf(const SummaryDocument& document) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(kPdfDotsPerInch);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setTitle(QStringLiteral("Сводка испытаний"));
    pdf.setCreator(QCoreApplication::applicationName());
    // What was written before a failure is dropped, so the caller gets no partial file.
    if (!PrintSummary(pdf, document)) return QByteArray();
  }
  return buffer.data();
}

}  // namespace kestrova
