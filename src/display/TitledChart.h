// A chart with its title lines above the plot and its foot line below, held in
// one widget so that a picture or printout of it carries all three.
#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

class QChart;
class QChartView;
class QLabel;

namespace kestrova {

class TitledChart : public QWidget {
  Q_OBJECT

 public:
  explicit TitledChart(QWidget* parent = nullptr);

  QChart* chart() const { return chart_; }
  QChartView* view() const { return view_; }

  void SetTitleLines(const QStringList& lines);
  QStringList TitleLines() const;
  void SetTitleColor(const QColor& color);

  // The foot is one line of text on a strip with its own colours; an empty
  // text keeps the strip, so the plot does not jump when a caption changes.
  void SetFootText(const QString& text);
  QString FootText() const;
  void SetFootColors(const QColor& background, const QColor& text);
  QColor FootBackground() const;
  QColor FootTextColor() const;

  // Point sizes; a size below one point is drawn at one point.
  void SetTitlePointSize(int points);
  void SetFootPointSize(int points);

 private:
  QLabel* title_;
  QChartView* view_;
  QChart* chart_;
  QLabel* foot_;
};

// Fonts cannot be set to zero points; tiny windows ask for that.
int DrawablePointSize(int points);

}  // namespace kestrova
