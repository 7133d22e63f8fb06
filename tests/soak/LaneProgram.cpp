// The lane's lines and the archive's own log go to one file, in the order
// they were written, so a refusal can be read beside the statement that
// failed before it.
#include "soak/LaneProgram.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include "archive/ArchiveSettings.h"
#include "support/BuildFolder.h"

namespace kestrova::test {

namespace {

// Stop may wait this long twice, once after terminate and once after kill.
constexpr int kStopWaitMs = 10000;

// The archive's lines carry the time since boot, to be read beside the
// lane's own, which carry the monotonic clock's milliseconds.
const QString kMessagePattern =
    QStringLiteral("%{time boot} %{if-category}%{category}: %{endif}%{message}");

const QRegularExpression kEventLine(QStringLiteral("^(\\d+) (.*)$"));
const QRegularExpression kFigure(QStringLiteral("(\\w+)=(-?\\d+)"));
// QPSQL ends the server's message with its SQLSTATE in brackets; Qt's log
// quotes the message, its quotes escaped.
const QRegularExpression kServerError(QStringLiteral(R"re("((?:[^"\\]|\\.)*?)\\n\((\w{5})\))re"));
// The first line of libpq's message: what failed, without its hints.
const QRegularExpression kNotOpened(QStringLiteral(R"re(archive not opened: "(.*?)(\\n|"$))re"));

// A message without what varies from one record to the next.
QString Shape(QString message) {
  // Ids are replaced before numbers, since an id whose digits had become N would no longer match.
  // Messages that differ only in 17 and 18 both read N and share one count.
  static const QRegularExpression uuid(QStringLiteral("[0-9a-f]{8}-[0-9a-f-]{27}"));
  static const QRegularExpression number(QStringLiteral("\\d+"));
  return message.replace(uuid, QStringLiteral("<id>"))
      .replace(number, QStringLiteral("N"))
      .simplified();
}

}  // namespace

// -1 tells a figure the log never gave from one that was 0.
int64_t LaneLog::Figure(const std::string& key) const {
  const auto found = figures.find(key);
  return found == figures.end() ? -1 : found->second;
}

LaneProgram::LaneProgram(QString computer, QString vehiclePrefix, QString programFolder,
                         QString logPath)
    : computer_(std::move(computer)),
      vehiclePrefix_(std::move(vehiclePrefix)),
      programFolder_(std::move(programFolder)),
      logPath_(std::move(logPath)) {}

// Stop asks the program to end before killing it; QProcess's own destructor would kill it at once.
LaneProgram::~LaneProgram() { Stop(); }

void LaneProgram::Start(const ArchiveSettings& settings, int count, std::chrono::milliseconds pace,
                        std::chrono::seconds bound) {
  // The program inherits the tester's environment, PGPASSFILE included, through which libpq finds
  // the role's password; none is passed among the arguments.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), kMessagePattern);
  process_.setProcessEnvironment(environment);
  // Qt's messages go to standard error by default, so without merging they would not reach the log
  // file.
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.setStandardOutputFile(logPath_);
  QStringList arguments = {QStringLiteral("--soak"),
                           programFolder_,
                           QStringLiteral("postgresql"),
                           settings.host,
                           QString::number(settings.port.value_or(kDefaultPostgresPort)),
                           settings.database,
                           settings.user,
                           computer_,
                           QString::number(count),
                           vehiclePrefix_,
                           QString::number(pace.count()),
                           QString::number(bound.count())};
  // The arguments are positional, so the optional TLS pair has to come last.
  if (settings.tlsMode) arguments << TlsModeWord(*settings.tlsMode) << settings.rootCertificate;
  process_.start(QString::fromStdString(InBuildFolder(ARCHIVE_LANE_PROGRAM)), arguments);
}

int LaneProgram::ExitCode() const {
  // A program that failed to start leaves exitStatus at NormalExit and the exit code at 0, which
  // would pass for success, so the error is asked as well.
  if (Running() || process_.exitStatus() != QProcess::NormalExit ||
      process_.error() == QProcess::FailedToStart) {
    return -1;
  }
  return process_.exitCode();
}

void LaneProgram::Stop() {
  if (!Running()) return;
  process_.terminate();
  // A program that had to be killed counts as crashed, and ExitCode then gives -1.
  if (!process_.waitForFinished(kStopWaitMs)) {
    process_.kill();
    process_.waitForFinished(kStopWaitMs);
  }
}

LaneLog LaneProgram::ReadLog() const {
  LaneLog log;
  QFile file(logPath_);
  // A log that cannot be opened reads as an empty one, in which Figure gives -1 for any key.
  if (!file.open(QIODevice::ReadOnly)) return log;
  int64_t unavailableSince = -1;
  int64_t last = 0;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    // The lane's lines start with whole milliseconds and a space. The archive's start with seconds
    // and a decimal fraction, as in 12.345, so they fail this pattern and go on to the error
    // patterns below.
    const QRegularExpressionMatch event = kEventLine.match(line);
    if (event.hasMatch()) {
      const int64_t ms = event.captured(1).toLongLong();
      const QString what = event.captured(2);
      last = ms;
      if (what == QLatin1String("unavailable")) {
        unavailableSince = ms;
      } else if (what.startsWith(QLatin1String("available after")) && unavailableSince >= 0) {
        // A line "1000 unavailable" followed by "4500 available after ..." gives the pair 1000,
        // 4500. Clearing the start keeps the outage from being added again after the loop.
        log.outages.emplace_back(unavailableSince, ms);
        unavailableSince = -1;
      } else if (what.startsWith(QLatin1String("at risk ")) && what != QLatin1String("at risk 0")) {
        log.atRisk.push_back(ms);
      } else if (what.startsWith(QLatin1String("refused "))) {
        log.refusals.append(what.mid(8));
      } else if (what.startsWith(QLatin1String("figures "))) {
        for (auto it = kFigure.globalMatch(what); it.hasNext();) {
          const QRegularExpressionMatch figure = it.next();
          // A key met again overwrites its earlier value, so the last figures line wins.
          log.figures[figure.captured(1).toStdString()] = figure.captured(2).toLongLong();
        }
      }
      continue;
    }
    const QRegularExpressionMatch error = kServerError.match(line);
    if (error.hasMatch()) {
      const QString message =
          error.captured(1).replace(QLatin1String(R"(\")"), QLatin1String("\""));
      // The SQLSTATE stays outside Shape, which would turn the digits of 23505 into N and merge
      // different errors under one key.
      ++log.errors[error.captured(2) + QLatin1Char(' ') + Shape(message)];
      continue;
    }
    // Tried only when no SQLSTATE was found, so one line is counted once at most.
    const QRegularExpressionMatch notOpened = kNotOpened.match(line);
    if (notOpened.hasMatch()) {
      ++log.errors[Shape(
          notOpened.captured(1).replace(QLatin1String(R"(\")"), QLatin1String("\"")))];
    }
  }
  // last moves with the lane's own lines alone, so an open outage ends at the latest of those; if
  // "unavailable" was itself the latest, the outage has length 0.
  if (unavailableSince >= 0) log.outages.emplace_back(unavailableSince, last);
  return log;
}

}  // namespace kestrova::test
