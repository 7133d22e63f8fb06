// A chart with its title lines above the plot and its foot line below, held in
// one widget so that a picture or printout of it carries all three.
#include "display/TitledChart.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>

namespace kestrova {

int DrawablePointSize(int points) { return points < 1 ? 1 : points; }

namespace {

void SetLabelPointSize(QLabel* label, int points) {
  QFont font = label->font();
  font.setPointSize(DrawablePointSize(points));
  label->setFont(font);
  // An empty foot keeps the height of one line of its font.
  label->setMinimumHeight(QFontMetrics(font).height());
}

}  // namespace

TitledChart::TitledChart(QWidget* parent)
    : QWidget(parent),
      title_(new QLabel(this)),
      view_(new QChartView(this)),
      chart_(new QChart()),
      foot_(new QLabel(this)) {
  title_->setObjectName(QStringLiteral("Title"));
  title_->setTextFormat(Qt::PlainText);
  title_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  title_->setAutoFillBackground(true);
  SetTitleColor(Qt::blue);

  foot_->setObjectName(QStringLiteral("Foot"));
  foot_->setTextFormat(Qt::PlainText);
  foot_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  foot_->setAutoFillBackground(true);
  QFont footFont = foot_->font();
  footFont.setBold(true);
  foot_->setFont(footFont);

  // The view takes ownership of the chart and hands back the one it made for
  // itself, which is ours to delete.
  const std::unique_ptr<QChart> viewsOwnChart(view_->chart());
  view_->setChart(chart_);
  view_->setRenderHint(QPainter::Antialiasing);
  view_->setFrameShape(QFrame::NoFrame);
  chart_->setMargins(QMargins(2, 2, 2, 2));
  chart_->layout()->setContentsMargins(0, 0, 0, 0);
  chart_->setBackgroundRoundness(0);

  setAutoFillBackground(true);
  QPalette own = palette();
  own.setColor(QPalette::Window, Qt::white);
  setPalette(own);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(title_);
  column->addWidget(view_, 1);
  column->addWidget(foot_);
}

void TitledChart::SetTitleLines(const QStringList& lines) {
  title_->setText(lines.join(QLatin1Char('\n')));
}

QStringList TitledChart::TitleLines() const {
  return title_->text().isEmpty() ? QStringList() : title_->text().split(QLatin1Char('\n'));
}

void TitledChart::SetTitleColor(const QColor& color) {
  QPalette palette = title_->palette();
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::Window, Qt::white);
  title_->setPalette(palette);
}

void TitledChart::SetFootText(const QString& text) { foot_->setText(text); }

QString TitledChart::FootText() const { return foot_->text(); }

void TitledChart::SetFootColors(const QColor& background, const QColor& text) {
  QPalette palette = foot_->palette();
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, text);
  foot_->setPalette(palette);
}

QColor TitledChart::FootBackground() const { return foot_->palette().color(QPalette::Window); }

QColor TitledChart::FootTextColor() const { return foot_->palette().color(QPalette::WindowText); }

void TitledChart::SetTitlePointSize(int points) { SetLabelPointSize(title_, points); }

void TitledChart::SetFootPointSize(int points) { SetLabelPointSize(foot_, points); }

}  // namespace kestrova
