// The notice line: the most severe of the program's notices in its colour,
// news beside it, and every notice a hover, a click or a key away.
#pragma once

#include <QColor>
#include <QWidget>

#include "notices/Notices.h"

class QLabel;
class QMenu;
class QPushButton;

namespace kestrova {

struct NoticeColors {
  QColor text;
  // Invalid where the line keeps the bar's own background.
  QColor background;
};
NoticeColors ColorsOf(NoticeSeverity severity);

class NoticeLine : public QWidget {
  Q_OBJECT

 public:
  // Shows what the notices hold and follows their changes; they must
  // outlive the line.
  explicit NoticeLine(const Notices& notices, QWidget* parent = nullptr);

  // The list of every notice, opened above the line by a click on it or on
  // its button; it takes the keyboard while open.
  void OpenList();
  QMenu& List() const { return *list_; }
  // What Tab reaches of the line.
  QPushButton& ListButton() const { return *all_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowNotices();

  const Notices& notices_;
  // The most severe condition, or the news when none stands. Cut at the
  // window's edge rather than widening the window: the list has it whole.
  QLabel* shown_;
  // The news while a condition stands.
  QLabel* news_;
  // Takes the focus, so that the list is a key away too.
  QPushButton* all_;
  QMenu* list_;
};

}  // namespace kestrova
