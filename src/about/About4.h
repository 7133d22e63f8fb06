// TAboutBox: the program's information window with the product name and
// version, the supplier's addresses and the instrument's picture.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kestrova {

class DocumentOpener;

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  // documents must outlive the box; its warnings appear over parent.
  explicit TAboutBox(const DocumentOpener& documents, QWidget* parent = nullptr);

  void OKButtonClick();
  void CancelButtonClick();
  void ProductButtonClick();
  void InstrumentImageClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPanel();

  const DocumentOpener& documents_;
  QLabel* instrumentImage_ = nullptr;
};

}  // namespace kestrova
