#include "windows/ReportView.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>

namespace kestrova {

ReportView::ReportView(QWidget* parent) : QPlainTextEdit(parent) { HearLayout(false); }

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
  HearLayout(true);
  if (fontPending_) {
    fontPending_ = false;
    QEvent fontChange(QEvent::FontChange);
    QPlainTextEdit::changeEvent(&fontChange);
  }
  // Fits the scroll bars to the text as it stands now.
  QPlainTextEdit::showEvent(event);
}

void ReportView::hideEvent(QHideEvent* event) {
  QPlainTextEdit::hideEvent(event);
  HearLayout(false);
}

void ReportView::HearLayout(bool hear) { document()->documentLayout()->blockSignals(!hear); }

}  // namespace kestrova
