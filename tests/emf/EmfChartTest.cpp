// A chart widget rendered onto EmfDevice and saved, the way the program saves
// its trace chart: the file read back holds the trace as a polyline and the
// titles as text.
#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QFile>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QValueAxis>

#include "emf/EmfDevice.h"
#include "emf/EmfReader.h"

namespace kestrova::emftest {
namespace {

TEST(EmfChart, RenderedChartKeepsTraceAndTextsAsVectors) {
  auto* series = new QLineSeries();
  const QList<QPointF> trace = {{0, 0.0}, {1, 20.0}, {2, 35.0}, {3, 30.0}, {4, 55.0}, {5, 40.0}};
  series->append(trace);
  auto* chart = new QChart();
  chart->addSeries(series);
  chart->setTitle(QStringLiteral("Измерение 1"));
  auto* axisX = new QValueAxis();
  axisX->setRange(0, 5);
  auto* axisY = new QValueAxis();
  axisY->setRange(0, 100);
  chart->addAxis(axisX, Qt::AlignBottom);
  chart->addAxis(axisY, Qt::AlignLeft);
  series->attachAxis(axisX);
  series->attachAxis(axisY);
  chart->legend()->hide();
  QChartView view(chart);
  view.resize(640, 400);

  emf::EmfDevice device(view.size());
  // QGraphicsView hides QWidget::render(QPaintDevice*) behind its own render().
  view.QWidget::render(&device);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString name = folder.filePath(QStringLiteral("chart.emf"));
  ASSERT_TRUE(device.Save(name));
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();

  const Metafile metafile = ReadMetafile(bytes);
  ASSERT_EQ(metafile.error, "");
  EXPECT_EQ(metafile.header.bytes, static_cast<uint32_t>(bytes.size()));
  EXPECT_EQ(metafile.header.records, metafile.records.size());
  EXPECT_TRUE(QRect(0, 0, 640, 400).contains(metafile.header.bounds));
  EXPECT_EQ(CheckObjectLifecycle(metafile), "");

  bool traceFound = false;
  QStringList texts;
  for (const Record& record : metafile.records) {
    if (record.type == kPolyline) {
      const std::vector<QPoint> points = DecodePolyline(record);
      // The trace rises to the right: its last point is higher than its first.
      if (points.size() == static_cast<size_t>(trace.size()) &&
          points.back().y() < points.front().y())
        traceFound = true;
    }
    if (record.type == kTextOutW) texts << DecodeText(record).characters;
  }
  EXPECT_TRUE(traceFound);
  EXPECT_TRUE(texts.contains(QStringLiteral("Измерение 1"))) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("100.0"))) << texts.join('|').toStdString();
}

}  // namespace
}  // namespace kestrova::emftest
