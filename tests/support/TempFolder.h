// Helpers for the document-layer tests: temporary program folders, raw file
// bytes, readable QString output, and a child process with limits.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <ostream>

// Lets gtest print QString (and so QStringList) values as text.
void PrintTo(const QString& text, std::ostream* os);

namespace kestrova::test {

// A fresh, empty program folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  // Opens the folder up again, so that it can be removed whoever runs the tests.
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  // The folder with its trailing separator, as the program keeps it.
  QString Path() const;
  QString File(const QString& name) const;
  // Sets the folder's own permission bits.
  void SetPermissions(QFileDevice::Permissions permissions) const;

 private:
  QTemporaryDir dir;
};

QByteArray ReadBytes(const QString& path);
// The file is left readable and writable by every user, like the folder.
void WriteBytes(const QString& path, const QByteArray& bytes);

// Runs `body` in a forked child and returns its exit code. The child gives up
// root first (root ignores permission bits, and the tests need a read-only
// file to be read-only), and, when asked, may not write files beyond
// `maxFileBytes`, the way a full disk stops a write half-way.
struct ChildLimits {
  std::optional<long> maxFileBytes;
};
int RunInChild(const std::function<int()>& body, ChildLimits limits = {});

// Whether this process runs one thread only. A fork keeps only the forking
// thread: another that held a lock at that moment would leave it held in the
// child for ever, so a child that runs an event loop, threads of its own or
// a window forks only from a process alone. ctest runs each test in its own
// process, where that holds; a run of many tests in one process may not.
bool AloneInProcess();

}  // namespace kestrova::test
