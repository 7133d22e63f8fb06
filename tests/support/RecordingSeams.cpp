// Every seam of the main window answered by one recorder: each question it is
// asked, and each modal window that comes up, goes into one log in order.
#include "support/RecordingSeams.h"

#include <QApplication>
#include <QPrinter>

namespace kestrova::test {

FileDialogAnswer RecordingSeams::Ask(QWidget*, const FileDialogRequest& request) {
  log << QStringLiteral("file dialog: ") + request.title;
  fileRequests.push_back(request);
  if (fileAnswers.empty()) return {std::nullopt, request.filterIndex};
  const FileDialogAnswer answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

bool RecordingSeams::Ask(QWidget*, QPrinter& printer) {
  log << QStringLiteral("print dialog");
  if (whilePrintDialogOpen) whilePrintDialogOpen();
  if (printToPdf.isEmpty()) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(printToPdf);
  return true;
}

std::optional<QColor> RecordingSeams::Choose(QWidget*, const QColor&) {
  log << QStringLiteral("colour");
  if (colours.empty()) return std::nullopt;
  const QColor colour = colours.front();
  colours.pop_front();
  return colour;
}

QMessageBox::StandardButton RecordingSeams::Ask(QWidget*, QMessageBox::Icon, const QString& text,
                                                QMessageBox::StandardButtons) {
  log << QStringLiteral("message: ") + text;
  return messageAnswer;
}

void RecordingSeams::Open(const QString& fullName) { log << QStringLiteral("open: ") + fullName; }

// A zero timer fires inside the modal window's own event loop, once it shows.
ModalAnswer::ModalAnswer(QStringList& log, Answer answer) {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, [&log, answer] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    log << QStringLiteral("dialog: ") + dialog->objectName();
    if (answer) {
      answer(*dialog);
    } else {
      dialog->reject();
    }
  });
  timer_.start(0);
}

}  // namespace kestrova::test
