#include "windows/ReportView.h"

#include <QEvent>

namespace kestrova {

void ReportView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange && !isVisible()) {
    // The scroll area's own handling still runs; only the text's relayout in
    // the new font waits for the view to be shown.
    fontPending_ = true;
    QAbstractScrollArea::changeEvent(event);
    return;
  }
  QPlainTextEdit::changeEvent(event);
}

void ReportView::showEvent(QShowEvent* event) {
  if (fontPending_) {
    fontPending_ = false;
    QEvent fontChange(QEvent::FontChange);
    QPlainTextEdit::changeEvent(&fontChange);
  }
  QPlainTextEdit::showEvent(event);
}

}  // namespace kestrova
