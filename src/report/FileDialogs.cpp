// The one way the program asks for a file name: the program answers with a
// QFileDialog, a test with a recorder that answers at once.
#include "FileDialogs.h"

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

  const QStringList extensions = request.defaultExtensions;
  const auto followFilter = [&dialog, extensions, nameFilters](const QString& selected) {
    const int position = static_cast<int>(nameFilters.indexOf(selected));
    dialog.setDefaultSuffix(extensions.value(position));
  };
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
  if (!nameFilters.isEmpty()) dialog.selectNameFilter(nameFilters[request.FilterPosition()]);
  dialog.setDefaultSuffix(request.DefaultExtension());
}

int SelectedFilterIndex(const QFileDialog& dialog) {
  return static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
}

FileDialogAnswer QtFileDialogs::Ask(QWidget* parent, const FileDialogRequest& request) {
  QFileDialog dialog(parent);
  ConfigureFileDialog(dialog, request);
  FileDialogAnswer answer;
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    answer.chosen = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
  }
  answer.filterIndex = SelectedFilterIndex(dialog);
  return answer;
}

}  // namespace kestrova
