// Choosing and entering the working folder at start-up.
#include "desk/WorkingFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "logging/Categories.h"

namespace kestrova {
namespace {

// The folder as the file system resolves it, so that "C:\Program Files\Kestrova"
// and "c:/progra~1/kestrova/" or a link to it count as one.
QString Resolved(const QString& folder) {
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  // canonicalFilePath gives an empty string for a path that does not exist. Without the fallback,
  // two different missing folders would both resolve to empty and count as the same one.
  return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

bool SameFolder(const QString& a, const QString& b) {
#ifdef Q_OS_WIN
  constexpr Qt::CaseSensitivity kCase = Qt::CaseInsensitive;
#else
  constexpr Qt::CaseSensitivity kCase = Qt::CaseSensitive;
#endif
  return Resolved(a).compare(Resolved(b), kCase) == 0;
}

// A real try rather than the permission bits: on Windows the folder's access
// list decides, which QFileInfo does not read by default.
bool TakesNewFiles(const QString& folder) {
  // The six X's become a unique name, so the probe cannot hit an existing file. The file is
  // created by open and removed when probe goes out of scope, so the folder is left as it was. A
  // missing folder fails here too.
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("kestrova-write-probe-XXXXXX")));
  return probe.open();
}

void CopyMissingDocuments(const QStringList& documents, const QString& from, const QString& to) {
  for (const QString& name : documents) {
    const QString source = QDir(from).filePath(name);
    const QString target = QDir(to).filePath(name);
    // A document that was not delivered is passed over without a warning; a failed copy is logged
    // and the loop goes on to the next name.
    if (QFileInfo::exists(target) || !QFileInfo::exists(source)) continue;
    if (!QFile::copy(source, target)) {
      qCWarning(lcDocuments) << "the document" << source << "was not copied into" << to;
    }
  }
}

}  // namespace

QString DataFolderUnder(const QString& homeFolder) {
  return QDir(homeFolder).filePath(QStringLiteral("Kestrova"));
}

WorkingFolderChoice ChooseWorkingFolder(const QString& currentFolder,
                                        const QString& installationFolder,
                                        const QString& homeFolder) {
  const QString dataFolder = DataFolderUnder(homeFolder);
  // Tested before the write probe, because an installation folder that happens to be writable must
  // still be left for the data folder.
  if (SameFolder(currentFolder, installationFolder)) {
    return {dataFolder, QStringLiteral("started in the installation folder")};
  }
  if (!TakesNewFiles(currentFolder)) {
    return {dataFolder, QStringLiteral("the folder it was started in cannot be written")};
  }
  return {currentFolder, QString()};
}

// Give both folders as absolute paths: once setCurrent has run, a relative one would resolve
// against the data folder when the documents are copied.
void EnterWorkingFolder(const QString& installationFolder, const QString& homeFolder,
                        const QStringList& documents) {
  const QString started = QDir::currentPath();
  const WorkingFolderChoice choice = ChooseWorkingFolder(started, installationFolder, homeFolder);
  // A non-empty reason is the sign that the folder has to change.
  if (!choice.reason.isEmpty()) {
    // mkpath also succeeds when the folder already exists, so later starts pass through here as
    // well.
    if (!QDir().mkpath(choice.folder) || !QDir::setCurrent(choice.folder)) {
      qCWarning(lcDocuments) << "the data folder" << QDir::toNativeSeparators(choice.folder)
                             << "could not be made or entered; the program works in"
                             << QDir::toNativeSeparators(started);
      return;
    }
    CopyMissingDocuments(documents, installationFolder, choice.folder);
    qCInfo(lcDocuments).noquote() << QStringLiteral("working in %1 (%2)")
                                         .arg(QDir::toNativeSeparators(choice.folder),
                                              choice.reason);
    return;
  }
  qCInfo(lcDocuments).noquote() << "working in" << QDir::toNativeSeparators(started);
}

}  // namespace kestrova
