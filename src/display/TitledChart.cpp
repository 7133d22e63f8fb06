// A chart with its title lines above the plot and its foot line below, held in
// one widget so that a picture or printout of it carries all three.
#include "display/TitledChart.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kestrova {

// QFont refuses a point size of zero or less and would keep its old size, so 0 and -3 both become
// 1, while 12 passes unchanged.
int DrawablePointSize(int points) { return points < 1 ? 1 : points; }

namespace {

// Starts from the label's own font, so the bold set on the foot in the constructor survives a
// change of size.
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
      foot_(new QLabel(this)),
      column_(new QVBoxLayout(this)) {
  title_->setObjectName(QStringLiteral("Title"));
  // Plain text keeps a "<" in a caption literal and lets the newlines that join the title lines
  // break them.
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

  setAutoFillBackground(true);
  QPalette own = palette();
  own.setColor(QPalette::Window, Qt::white);
  setPalette(own);

  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  // SetPlot relies on this order: title at index 0, foot at index 1.
  column_->addWidget(title_);
  column_->addWidget(foot_);
}

// Inserting at index 1 pushes the foot down. Only the plot has a stretch factor, so it takes the
// spare height. A second call would add another plot above the first, not replace it.
void TitledChart::SetPlot(QWidget* plot) { column_->insertWidget(1, plot, 1); }

void TitledChart::SetTitleLines(const QStringList& lines) {
  title_->setText(lines.join(QLatin1Char('\n')));
}

QStringList TitledChart::TitleLines() const {
  // Splitting an empty string would give one empty line, so an empty title is returned as no
  // lines.
  return title_->text().isEmpty() ? QStringList() : title_->text().split(QLatin1Char('\n'));
}

void TitledChart::SetTitleColor(const QColor& color) {
  QPalette palette = title_->palette();
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::Window, Qt::white);
  title_->setPalette(palette);
}

void TitledChart::SetFootText(const QString& text) {
  // Setting the same text again emits nothing. On a real change the label is updated first, so a
  // slot calling FootText() reads the new text.
  if (text == foot_->text()) return;
  foot_->setText(text);
  emit FootTextChanged(text);
}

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
