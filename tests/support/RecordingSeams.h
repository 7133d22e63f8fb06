// Every seam of the windows answered by one recorder: each question it is
// asked, and each modal window that comes up, goes into one log in order.
#pragma once

#include <QColor>
#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

#include "about/DesktopShell.h"
#include "about/MessageBoxes.h"
#include "printing/PrintDialogs.h"
#include "widgets/ColorPicker.h"
#include "widgets/FileDialogs.h"

namespace kestrova::test {

class RecordingSeams : public FileDialogs,
                       public PrintDialogs,
                       public ColorPicker,
                       public MessageBoxes,
                       public DesktopShell {
 public:
  // "file dialog: <title>", "print dialog", "colour", "message: <text>",
  // "open: <full name>", "dialog: <object name>".
  QStringList log;

  // Answers, each used once in order; without one a dialog is cancelled.
  std::deque<FileDialogAnswer> fileAnswers;
  std::vector<FileDialogRequest> fileRequests;
  std::deque<QColor> colours;
  QMessageBox::StandardButton messageAnswer = QMessageBox::Ok;
  // Runs while the print dialog would be open.
  std::function<void()> whilePrintDialogOpen;
  // When set, the print dialog is confirmed with the printer pointed at this
  // PDF file, so that a test can read what reached the paper; otherwise the
  // print is cancelled.
  QString printToPdf;

  FileDialogAnswer Ask(QWidget* parent, const FileDialogRequest& request) override;
  bool Ask(QWidget* parent, QPrinter& printer) override;
  std::optional<QColor> Choose(QWidget* parent, const QColor& start) override;
  QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                  QMessageBox::StandardButtons buttons) override;
  void Open(const QString& fullName) override;
};

// Answers the next modal window of the program as soon as it is up: logs its
// object name, then lets `answer` work it (by default it is cancelled).
class ModalAnswer {
 public:
  using Answer = std::function<void(QDialog&)>;
  ModalAnswer(QStringList& log, Answer answer = {});

 private:
  QTimer timer_;
};

}  // namespace kestrova::test
