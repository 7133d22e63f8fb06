// TForm2 "Оформление данных": the report header dialog, where the operator
// types the organisation lines, the vehicle data and the decision.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <functional>
#include <vector>

#include "documents/ReportHeader.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kestrova {

class DocumentOpener;

class TForm2 : public QDialog {
  Q_OBJECT

 public:
  using Clock = std::function<QDateTime()>;

  // header and documents must outlive the dialog; the template warning
  // appears over parent. clock gives the date and time the dialog shows.
  TForm2(TReportHeader& header, const DocumentOpener& documents, QWidget* parent = nullptr,
         Clock clock = &QDateTime::currentDateTime);

  void Button2Click();  // ОК
  void Button1Click();  // Отмена
  void Button3Click();  // Изменить
  // Редактировать шаблон; the main menu runs it while the dialog is hidden.
  void BitBtn9Click();
  // The erase command puts the decision list back on "no decision".
  void ResetDecision();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildOrganisationLines();
  void BuildVehicleFields();
  void BuildDecisionAndMoment();
  void BuildButtons();
  void SetTabOrder();
  void SetEnterOrder();
  void FormShow();

  TReportHeader& header_;
  const DocumentOpener& documents_;
  Clock clock_;

  QLineEdit* Edit1;       // VehicleNumber
  QLineEdit* Edit2;       // Owner
  QLineEdit* Edit3;       // OrgLine1
  QLineEdit* Edit6;       // Make
  QLineEdit* Edit7;       // Extra
  QLineEdit* Edit8;       // OrgLine2
  QLineEdit* Edit9;       // Vin
  QListWidget* ListBox1;  // decision
  QLabel* Label10;        // date
  QLabel* Label11;        // time
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
  QPushButton* BitBtn9;
  // Where Enter sends the focus from each field.
  std::vector<std::pair<QWidget*, QWidget*>> enterOrder_;
};

// The decision list shows twelve underscores for "no decision"; the header
// and the report keep eight.
inline const QString kNoDecisionShown = QStringLiteral("____________");

}  // namespace kestrova
