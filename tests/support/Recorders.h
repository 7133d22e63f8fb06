// Stand-ins for the desktop and the message boxes: they answer at once and
// remember what they were asked, and what the screen showed at that moment.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <stdexcept>
#include <vector>

#include "about/DesktopShell.h"
#include "about/MessageBoxes.h"

namespace kestrova::abouttest {

struct AskedBox {
  QWidget* parent = nullptr;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString text;
  QMessageBox::StandardButtons buttons;
  bool watchedWidgetVisible = false;
};

class RecordingMessageBoxes : public MessageBoxes {
 public:
  // The widget whose visibility is noted when a box is shown.
  QPointer<QWidget> watched;
  QMessageBox::StandardButton answer = QMessageBox::Cancel;
  std::vector<AskedBox> asked;

  QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                  QMessageBox::StandardButtons buttons) override {
    asked.push_back({parent, icon, text, buttons, watched && watched->isVisible()});
    return answer;
  }
};

class RecordingShell : public DesktopShell {
 public:
  QPointer<QWidget> watched;
  bool throwOnOpen = false;
  std::vector<QString> opened;
  std::vector<bool> watchedWidgetVisible;

  void Open(const QString& fullName) override {
    opened.push_back(fullName);
    watchedWidgetVisible.push_back(watched && watched->isVisible());
    if (throwOnOpen) throw std::runtime_error("no application for this file");
  }
};

}  // namespace kestrova::abouttest
