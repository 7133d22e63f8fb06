// The options dialog's page "Архив": where the test archive is kept, the SQLite
// file beside the program or a PostgreSQL server of the station.
#pragma once

#include <QWidget>

#include "archive/ArchiveSettings.h"
#include "widgets/FileDialogs.h"

class QComboBox;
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
  void EnableServerFields();
  void ChooseRootCertificate();

  bool serverAvailable_;
  FileDialogs& fileDialogs_;
  QRadioButton* sqlite_;
  QRadioButton* postgres_;
  QLineEdit* host_;
  QSpinBox* port_;
  QLineEdit* database_;
  QLineEdit* user_;
  QLineEdit* service_;
  QComboBox* tlsMode_;
  QLineEdit* rootCertificate_;
  QWidget* chooseRootCertificate_;
};

}  // namespace kestrova
