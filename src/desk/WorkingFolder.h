// The folder the program keeps its files in. The program keeps its settings,
// template, norms and reports in its current folder; started from its own
// installation folder (a shortcut for all users, Explorer in Program Files) or
// from a folder it cannot write, it works in the operator's own data folder.
#pragma once

#include <QString>
#include <QStringList>

namespace kestrova {

// The operator's data folder under a home folder: "<home>/Kestrova".
QString DataFolderUnder(const QString& homeFolder);

struct WorkingFolderChoice {
  QString folder;
  // Why the data folder was taken instead of the current one; empty when the
  // current folder is kept.
  QString reason;
};

// The current folder, unless it is the installation folder or cannot take a
// new file; then the data folder under homeFolder. Folders compare as the
// file system resolves them (links, "..", letter case on Windows).
WorkingFolderChoice ChooseWorkingFolder(const QString& currentFolder,
                                        const QString& installationFolder,
                                        const QString& homeFolder);

// Makes the chosen folder the current one: the data folder is made when
// missing and given those of the documents delivered beside the program
// (`documents`, by name) that it lacks, never over the operator's own copy. Says in the log where
// the program works. When the data folder cannot be made, the program stays where it was started
// and the log says why.
void EnterWorkingFolder(const QString& installationFolder, const QString& homeFolder,
                        const QStringList& documents);

}  // namespace kestrova
