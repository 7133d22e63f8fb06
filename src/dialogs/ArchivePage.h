// The options dialog's page "Архив": where the test archive is kept, the SQLite
// file beside the program or a PostgreSQL server of the station.
#pragma once

#include <QWidget>

#include "archive/ArchiveSettings.h"
#include "widgets/FileDialogs.h"

class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace kestrova {

bool SameArchiveSettings(const ArchiveSettings& a, const ArchiveSettings& b);

class ArchivePage : public QWidget {
  Q_OBJECT

 public:
  // Without a server driver on this computer the server cannot be chosen; a
  // server already set stays shown as it is. The root certificate's file is
  // asked for through `fileDialogs`, which must outlive the page.
  ArchivePage(bool serverAvailable, FileDialogs& fileDialogs, QWidget* parent = nullptr);

  void Show(const ArchiveSettings& settings);
  // What the page shows now. The server's fields are kept with SQLite too,
  // so going back to the server needs no retyping.
  ArchiveSettings Settings() const;

 private:
  QWidget* BuildEngineChoice();
  QLayout* BuildServerFields();
  QLayout* BuildRootCertificateRow();
  QLabel* BuildNote();
  void BuildScrollArea(QWidget* content);
  void EnableServerFields();
  void ChooseRootCertificate();

  bool serverAvailable_;
  FileDialogs& fileDialogs_;
  QRadioButton* sqlite_ = nullptr;
  QRadioButton* postgres_ = nullptr;
  QLineEdit* host_ = nullptr;
  QSpinBox* port_ = nullptr;
  QLineEdit* database_ = nullptr;
  QLineEdit* user_ = nullptr;
  QLineEdit* service_ = nullptr;
  QComboBox* tlsMode_ = nullptr;
  QLineEdit* rootCertificate_ = nullptr;
  QWidget* chooseRootCertificate_ = nullptr;
};

}  // namespace kestrova
