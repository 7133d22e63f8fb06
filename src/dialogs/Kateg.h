// TForm3 "Нормы": the norms dialog, where the operator picks the norms line
// from the list in "norma.txt", types one, or adds a line to the list.
#pragma once

#include <QDialog>
#include <QStringList>
#include <cstdint>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kestrova {

class DocumentOpener;

class TForm3 : public QDialog {
  Q_OBJECT

 public:
  // normIndex is the settings field NormIndex and normsField the main window's
  // norms line; both, and documents, must outlive the dialog. The list lives
  // in the program folder of documents.
  TForm3(int32_t& normIndex, QLineEdit& normsField, const DocumentOpener& documents,
         QWidget* parent = nullptr);

  // Reloads the list from "norma.txt" (writing the default lines where they
  // are missing), checks NormIndex and selects its line. Run by every showing.
  void LoadNormsList();
  const QStringList& NormsList() const { return normsList_; }

  void Button3Click();  // ОК
  void Button2Click();  // Отмена
  void Button1Click();  // Добавить
  // Редактировать нормы; the main menu runs it while the dialog is hidden.
  void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void ListBox1Click();
  void SelectLine(int index);
  bool TypingLineHasText() const;

  int32_t& normIndex_;
  QLineEdit& normsField_;
  const DocumentOpener& documents_;
  QStringList normsList_;

  QListWidget* ListBox1;
  QLineEdit* Edit1;  // the typing line
  QPushButton* BitBtn1;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
};

}  // namespace kestrova
