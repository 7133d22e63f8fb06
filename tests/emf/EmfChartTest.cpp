// A chart widget rendered onto EmfDevice and saved, the way the program saves
// its trace chart (a chart view below a title line): the file read back holds
// the trace as a polyline and the titles as text, and a real player draws
// every text the program's own drawing shows.
#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QValueAxis>

#include "emf/EmfDevice.h"
#include "emf/EmfReader.h"

namespace kestrova::emftest {
namespace {

const QList<QPointF> kTrace = {{0, 0.0}, {1, 20.0}, {2, 35.0}, {3, 30.0}, {4, 55.0}, {5, 40.0}};

class EmfChart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    auto* series = new QLineSeries();
    series->append(kTrace);
    series->setName(QStringLiteral("Дымность"));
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
    // Below a title line, as the program's chart has it: the view is a child
    // widget drawn at an offset, which the clip must follow.
    frame_.resize(640, 430);
    auto* title = new QLabel(QStringLiteral("Протокол"), &frame_);
    title->setGeometry(0, 0, 640, 30);
    auto* view = new QChartView(chart, &frame_);
    view->setGeometry(0, 30, 640, 400);
  }

  // Saves the frame as a metafile and returns its file name.
  QString SaveMetafile() {
    emf::EmfDevice device(frame_.size());
    frame_.render(&device);
    const QString name = folder_.filePath(QStringLiteral("chart.emf"));
    EXPECT_TRUE(device.Save(name));
    return name;
  }

  QTemporaryDir folder_;
  QWidget frame_;
};

QByteArray ReadAll(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

TEST_F(EmfChart, RenderedChartKeepsTraceAndTextsAsVectors) {
  const QByteArray bytes = ReadAll(SaveMetafile());
  const Metafile metafile = ReadMetafile(bytes);
  ASSERT_EQ(metafile.error, "");
  EXPECT_EQ(metafile.header.bytes, static_cast<uint32_t>(bytes.size()));
  EXPECT_EQ(metafile.header.records, metafile.records.size());
  EXPECT_TRUE(QRect(0, 0, 640, 430).contains(metafile.header.bounds));
  EXPECT_EQ(CheckObjectLifecycle(metafile), "");
  // A text outside the clip in force is drawn by no player: the axis numbers
  // and the legend would be lost.
  EXPECT_EQ(CheckTextsInsideClip(metafile), "");

  bool traceFound = false;
  QStringList texts;
  for (const Record& record : metafile.records) {
    if (record.type == kPolyline) {
      const std::vector<QPoint> points = DecodePolyline(record);
      // The trace rises to the right: its last point is higher than its first.
      if (points.size() == static_cast<size_t>(kTrace.size()) &&
          points.back().y() < points.front().y())
        traceFound = true;
    }
    if (record.type == kTextOutW) texts << DecodeText(record).characters;
  }
  EXPECT_TRUE(traceFound);
  for (const QString& expected : {QStringLiteral("Измерение 1"), QStringLiteral("100.0"),
                                  QStringLiteral("Дымность"), QStringLiteral("Протокол")})
    EXPECT_TRUE(texts.contains(expected))
        << expected.toStdString() << " in " << texts.join('|').toStdString();
}

// Dark pixels inside `box` of `picture`: where text has been drawn.
int InkIn(const QImage& picture, const QRect& box) {
  int ink = 0;
  const QRect inside = box & picture.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (qGray(picture.pixel(x, y)) < 128) ++ink;
  return ink;
}

// Where anything but white has been drawn.
QRect DrawnBounds(const QImage& picture) {
  QRect bounds;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (qGray(picture.pixel(x, y)) < 250) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

// The file a user gets, played by LibreOffice (what an office suite and GDI
// both do with it), against the program's own drawing of the same chart:
// every text the program draws must show in the player's picture too.
TEST_F(EmfChart, LibreOfficeDrawsEveryTextTheProgramDraws) {
  const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (office.isEmpty()) GTEST_SKIP() << "needs LibreOffice (libreoffice-draw-nogui)";

  const QString metafileName = SaveMetafile();
  QImage own(frame_.size(), QImage::Format_RGB32);
  own.fill(Qt::white);
  frame_.render(&own);

  QProcess convert;
  // A profile of its own, so that the test neither needs nor disturbs a user's.
  const QString profile =
      QUrl::fromLocalFile(folder_.filePath(QStringLiteral("profile"))).toString();
  convert.start(office,
                {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                 QStringLiteral("--convert-to"), QStringLiteral("png"), QStringLiteral("--outdir"),
                 folder_.path(), metafileName});
  ASSERT_TRUE(convert.waitForFinished(120000)) << "LibreOffice did not finish";
  const QImage page(folder_.filePath(QStringLiteral("chart.png")));
  ASSERT_FALSE(page.isNull()) << convert.readAllStandardError().toStdString();
  // LibreOffice puts the picture on a page, at the size the metafile's frame
  // gives; cut it out and bring it to the program's pixels.
  const QRect ownDrawn = DrawnBounds(own);
  const QRect pageDrawn = DrawnBounds(page);
  ASSERT_FALSE(pageDrawn.isEmpty()) << "LibreOffice drew nothing";
  const QImage played =
      page.copy(pageDrawn).scaled(ownDrawn.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

  const Metafile metafile = ReadMetafile(ReadAll(metafileName));
  ASSERT_EQ(metafile.error, "");
  int texts = 0;
  for (const Record& record : metafile.records) {
    if (record.type != kTextOutW) continue;
    const Text text = DecodeText(record);
    if (text.characters.trimmed().isEmpty()) continue;
    ++texts;
    const QRect box = text.bounds.adjusted(-2, -2, 2, 2);
    const int ownInk = InkIn(own, box);
    ASSERT_GT(ownInk, 0) << text.characters.toStdString() << ": not in the program's drawing";
    // Fonts and smoothing differ between the two; a missing text leaves none.
    EXPECT_GE(InkIn(played, box.translated(-ownDrawn.topLeft())) * 3, ownInk)
        << "\"" << text.characters.toStdString() << "\" missing where the program draws it";
  }
  EXPECT_GT(texts, 10);  // title lines, axis numbers and the legend
}

}  // namespace
}  // namespace kestrova::emftest
