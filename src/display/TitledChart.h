// A chart with its title lines above the plot and its foot line below, held in
// one widget so that a picture or printout of it carries all three. The plot
// itself is the subclass's.
#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kestrova {

class TitledChart : public QWidget {
  Q_OBJECT

 public:
  explicit TitledChart(QWidget* parent = nullptr);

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

 signals:
  // The foot shows another text. Told as each change is made, so a text
  // replaced again before the next paint is heard of too.
  void FootTextChanged(const QString& text);

 protected:
  // Puts the plot between the title and the foot; it takes the height they leave.
  void SetPlot(QWidget* plot);

 private:
  QLabel* title_;
  QLabel* foot_;
  QVBoxLayout* column_;
};

// Fonts cannot be set to zero points; tiny windows ask for that.
int DrawablePointSize(int points);

}  // namespace kestrova
