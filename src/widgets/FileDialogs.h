// The one way the program asks for a file name: the program answers with a
// QFileDialog, a test with a recorder that answers at once.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QFileDialog;
class QWidget;

namespace kestrova {

struct FileFilter {
  QString description;  // shown exactly as written
  QString patterns;     // separated by ";", e.g. "*.bmp;*.emf"
};

struct FileDialogRequest {
  bool save = false;
  QString title;
  std::vector<FileFilter> filters;
  // 1 for the first filter; 0 also selects the first.
  int filterIndex = 0;
  // Without a dot, one per filter; an empty list means none. A name typed
  // without an extension gets the one of the selected filter.
  QStringList defaultExtensions;
  QString startFolder;
  QString suggestedName;

  // The place of the selected filter in the list, from 0.
  int FilterPosition() const;
  // The default extension of the selected filter, empty when there is none.
  QString DefaultExtension() const;
};

struct FileDialogAnswer {
  // The full name of the chosen file; nothing when the operator cancelled.
  std::optional<QString> chosen;
  // The filter selected when the dialog closed, confirmed or cancelled.
  int filterIndex = 0;
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  virtual FileDialogAnswer Ask(QWidget* parent, const FileDialogRequest& request) = 0;
};

class QtFileDialogs : public FileDialogs {
 public:
  FileDialogAnswer Ask(QWidget* parent, const FileDialogRequest& request) override;
};

// Sets up a QFileDialog for a request, the default extension following the
// selected filter while the dialog is open. The overwrite question is left to
// the caller, which asks it in the program's own words.
void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request);

// The filter index the dialog shows now, 1 for the first; 0 when it shows
// none of the request's filters.
int SelectedFilterIndex(const QFileDialog& dialog, const FileDialogRequest& request);

}  // namespace kestrova
