// The one way the program asks for a file name: the program answers with a
// QFileDialog, a test with a recorder that answers at once.
#include "widgets/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <algorithm>

namespace kestrova {

namespace {

// Qt reads the patterns from the last parentheses of a filter; the
// description is shown alone because the details are hidden.
QString QtNameFilter(const FileFilter& filter) {
  QString patterns = filter.patterns;
  patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
  return filter.description + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

// The dialog names a filter by what it shows, the description alone, or by
// the whole filter; -1 for neither.
int FilterPositionOf(const FileDialogRequest& request, const QString& shown) {
  for (size_t i = 0; i < request.filters.size(); ++i) {
    const FileFilter& filter = request.filters[i];
    if (shown == filter.description.simplified() || shown == QtNameFilter(filter)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

int FileDialogRequest::FilterPosition() const {
  const int last = std::max(static_cast<int>(filters.size()) - 1, 0);
  return std::clamp(filterIndex - 1, 0, last);
}

QString FileDialogRequest::DefaultExtension() const {
  return defaultExtensions.value(FilterPosition());
}

void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request) {
  dialog.setWindowTitle(request.title);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A name that does not exist may be typed into the open dialogs too; the
  // command then says that the file was not found.
  dialog.setFileMode(QFileDialog::AnyFile);
  QStringList nameFilters;
  for (const FileFilter& filter : request.filters) nameFilters << QtNameFilter(filter);
  dialog.setNameFilters(nameFilters);
  dialog.setDirectory(request.startFolder);
  if (!request.suggestedName.isEmpty()) dialog.selectFile(request.suggestedName);
  if (!nameFilters.isEmpty()) dialog.selectNameFilter(nameFilters[request.FilterPosition()]);
  dialog.setDefaultSuffix(request.DefaultExtension());

  const QStringList extensions = request.defaultExtensions;
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, request, extensions](const QString& selected) {
                     const int position = FilterPositionOf(request, selected);
                     if (position >= 0) dialog.setDefaultSuffix(extensions.value(position));
                   });
}

int SelectedFilterIndex(const QFileDialog& dialog, const FileDialogRequest& request) {
  return FilterPositionOf(request, dialog.selectedNameFilter()) + 1;
}

FileDialogAnswer QtFileDialogs::Ask(QWidget* parent, const FileDialogRequest& request) {
  QFileDialog dialog(parent);
  ConfigureFileDialog(dialog, request);
  FileDialogAnswer answer;
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    answer.chosen = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
  }
  answer.filterIndex = SelectedFilterIndex(dialog, request);
  return answer;
}

}  // namespace kestrova
