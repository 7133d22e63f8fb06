// Memo1, the report view: the report's lines in the main window's client area,
// one of its three views.
#pragma once

#include <QPlainTextEdit>

class QEvent;
class QHideEvent;
class QShowEvent;

namespace kestrova {

// Most starts poll in the Table view, where the report view is hidden, yet the
// report is written into it at every start. While hidden, the view measures
// nothing in its monospaced font: the text takes the font once the view is
// shown, and the scroll bars are fitted to the text then. A start that stays
// in the Table view so resolves, loads and reads no monospaced font.
// font() and toPlainText() always answer with what was set.
class ReportView : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit ReportView(QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // The text's layout tells the view of each change in size, and the view
  // fits its scroll bars to it in the font's line spacing: not while hidden.
  void HearLayout(bool hear);

  bool fontPending_ = false;
};

}  // namespace kestrova
