// Memo1, the report view: the report's lines in the main window's client area,
// one of its three views.
#pragma once

#include <QPlainTextEdit>

class QEvent;
class QShowEvent;

namespace kestrova {

class ReportView : public QPlainTextEdit {
  Q_OBJECT

 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  // Most starts poll in the Table view, where the report view is hidden. Its
  // font reaches the text's layout only once the view is shown: until then no
  // monospaced font is resolved, loaded at any size or read from its file.
  // font() itself always answers with the font set.
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool fontPending_ = false;
};

}  // namespace kestrova
