// The notice line in the main window's status bar: two labels and a button
// over the program's notices, with the list of all of them as a menu.
#include "widgets/NoticeLine.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

namespace kestrova {
namespace {

QString Escaped(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

QStyle::StandardPixmap IconOf(NoticeSeverity severity) {
  switch (severity) {
    case NoticeSeverity::DataAtRisk:
    case NoticeSeverity::Fault:
      return QStyle::SP_MessageBoxCritical;
    case NoticeSeverity::Warning:
      return QStyle::SP_MessageBoxWarning;
    case NoticeSeverity::News:
      break;
  }
  return QStyle::SP_MessageBoxInformation;
}

void Paint(QLabel& label, NoticeSeverity severity) {
  const NoticeColors colors = ColorsOf(severity);
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, colors.text);
  if (colors.background.isValid()) palette.setColor(QPalette::Window, colors.background);
  label.setPalette(palette);
  label.setAutoFillBackground(colors.background.isValid());
}

}  // namespace

// Records that may be lost stand out from every other line of the window:
// the only light text on a filled background.
NoticeColors ColorsOf(NoticeSeverity severity) {
  switch (severity) {
    case NoticeSeverity::DataAtRisk:
      return {Qt::white, QColor(0xB0, 0x00, 0x00)};
    case NoticeSeverity::Fault:
      return {Qt::red, {}};
    case NoticeSeverity::Warning:
      return {QColor(0x9C, 0x4A, 0x00), {}};
    case NoticeSeverity::News:
      break;
  }
  return {QColor(0x00, 0x64, 0x00), {}};
}

NoticeLine::NoticeLine(const Notices& notices, QWidget* parent)
    : QWidget(parent),
      notices_(notices),
      shown_(new QLabel()),
      news_(new QLabel()),
      all_(new QPushButton()),
      list_(new QMenu(this)) {
  setObjectName(QStringLiteral("NoticeLine"));
  shown_->setObjectName(QStringLiteral("StatusLineLabel"));
  shown_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  shown_->setMargin(1);
  news_->setObjectName(QStringLiteral("NoticeNewsLabel"));
  Paint(*news_, NoticeSeverity::News);
  all_->setObjectName(QStringLiteral("NoticesButton"));
  all_->setFlat(true);
  all_->setFocusPolicy(Qt::StrongFocus);
  list_->setObjectName(QStringLiteral("NoticesList"));
  list_->setAccessibleName(QStringLiteral("Сообщения программы"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(shown_, 1);
  layout->addWidget(news_);
  layout->addWidget(all_);
  for (QLabel* label : {shown_, news_}) label->installEventFilter(this);
  connect(all_, &QPushButton::clicked, this, &NoticeLine::OpenList);
  connect(&notices_, &Notices::Changed, this, &NoticeLine::ShowNotices);
  ShowNotices();
}

void NoticeLine::OpenList() {
  if (list_->isEmpty()) return;
  // The line sits at the bottom of the window: the list opens upwards.
  const QPoint corner = mapToGlobal(QPoint(0, 0));
  list_->popup(QPoint(corner.x(), corner.y() - list_->sizeHint().height()));
}

bool NoticeLine::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && (watched == shown_ || watched == news_)) {
    OpenList();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// The news goes beside a standing condition, never over it: the condition is
// what the operator must not miss.
void NoticeLine::ShowNotices() {
  const QVector<Notice> conditions = notices_.Conditions();
  const QString& news = notices_.News();
  const QVector<Notice> all = notices_.All();
  if (!conditions.isEmpty()) {
    shown_->setText(conditions.first().text);
    Paint(*shown_, conditions.first().severity);
  } else {
    shown_->setText(news);
    Paint(*shown_, NoticeSeverity::News);
  }
  news_->setText(news);
  shown_->setVisible(!all.isEmpty());
  news_->setVisible(!conditions.isEmpty() && !news.isEmpty());
  all_->setVisible(!all.isEmpty());
  all_->setText(QStringLiteral("Сообщения: %1").arg(all.size()));

  QStringList texts;
  list_->clear();
  for (const Notice& notice : all) {
    texts << notice.text;
    list_->addAction(style()->standardIcon(IconOf(notice.severity)), Escaped(notice.text));
  }
  const QString listed = texts.join(QLatin1Char('\n'));
  setToolTip(listed);
  all_->setAccessibleDescription(listed);
}

}  // namespace kestrova
