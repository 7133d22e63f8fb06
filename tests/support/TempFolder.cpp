// Test helpers. The child process is plain fork(): the bodies are short file
// operations and report through their exit code.
#include "support/TempFolder.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace kestrova::test {
namespace {
// The conventional "nobody" account; it needs no entry in the user database.
constexpr uid_t kNobody = 65534;
constexpr int kChildSetupFailed = 125;
}  // namespace

namespace {
constexpr QFileDevice::Permissions kOpenToAll =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kReadWriteForAll =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
    QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
}  // namespace

// Open to every user, so that a child that gave up root can still work here.
TempFolder::TempFolder() { SetPermissions(kOpenToAll); }

TempFolder::~TempFolder() { SetPermissions(kOpenToAll); }

QString TempFolder::Path() const { return dir.path() + QLatin1Char('/'); }

QString TempFolder::File(const QString& name) const { return Path() + name; }

void TempFolder::SetPermissions(QFileDevice::Permissions permissions) const {
  QFile::setPermissions(dir.path(), permissions);
}

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(bytes);
  file.setPermissions(kReadWriteForAll);
}

bool AloneInProcess() {
  return QDir(QStringLiteral("/proc/self/task"))
             .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
             .size() == 1;
}

int RunInChild(const std::function<int()>& body, ChildLimits limits) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(kChildSetupFailed);
    if (limits.maxFileBytes) {
      // Past the limit write() fails with EFBIG instead of killing the child.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit cap{static_cast<rlim_t>(*limits.maxFileBytes),
                       static_cast<rlim_t>(*limits.maxFileBytes)};
      if (setrlimit(RLIMIT_FSIZE, &cap) != 0) _exit(kChildSetupFailed);
    }
    _exit(body());
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace kestrova::test
