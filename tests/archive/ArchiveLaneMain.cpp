// A program of one lane for the tests that need several processes: it hands
// `count` records to an Archive, the way the console does after each test,
// and exits with 0 once all were delivered without the archive ever being
// unavailable ("wait"), or right after handing them over ("exit"), leaving
// the rest to its exit wait and its spool.
// Usage: archive_lane <folder> <sqlite|postgresql> <host> <port> <database> <user>
//                     <computer> <count> <vehicle prefix> <wait|exit>
//
// For the fault soak, a lane that lives through outages: it hands one record
// every `pace` milliseconds, with the program's own retry interval and exit
// wait, and exits with 0 once every record was delivered, whatever the
// archive went through meanwhile, within `bound` seconds.
// Usage: archive_lane --soak <folder> <sqlite|postgresql> <host> <port> <database> <user>
//                     <computer> <count> <vehicle prefix> <pace ms> <bound s>
//                     [<disable|require|verify-full> <root certificate>]
#include <QCoreApplication>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "archive/Archive.h"
#include "archive/ArchiveFixtures.h"

using namespace kestrova;

namespace {

constexpr int kArguments = 11;
constexpr int kGiveUpMilliseconds = 120000;
constexpr int kNotAllDelivered = 1;
constexpr int kWasUnavailable = 3;

const QString kSoakSwitch = QStringLiteral("--soak");
constexpr int kSoakArguments = 13;
constexpr int kSoakArgumentsWithTls = 15;
constexpr int kBadArguments = 2;
// Every record not delivered was refused: none is left to wait for.
constexpr int kSomeRefused = 5;
constexpr int kSoakPointsPerMeasurement = 60;

// The database's five arguments, from `first` on: engine, host, port,
// database, user.
ArchiveSettings SettingsFrom(const QStringList& arguments, int first) {
  ArchiveSettings settings;
  settings.engine = arguments[first] == QLatin1String("postgresql") ? ArchiveEngine::PostgreSQL
                                                                    : ArchiveEngine::SQLite;
  settings.host = arguments[first + 1];
  settings.port = arguments[first + 2].toInt();
  settings.database = arguments[first + 3];
  settings.user = arguments[first + 4];
  return settings;
}

int WaitOrExit(QCoreApplication& application, const QStringList& arguments) {
  ArchiveSettings settings = SettingsFrom(arguments, 2);
  const int count = arguments[8].toInt();

  Archive archive(arguments[1], settings,
                  {std::chrono::milliseconds(100), std::chrono::milliseconds(3000)});
  int delivered = 0;
  bool wasUnavailable = false;
  QObject::connect(&archive, &Archive::RecordDelivered, [&] {
    if (++delivered == count) application.quit();
  });
  // Programs that share a lane wait for each other's lock; a write that
  // failed on the other's account would show here.
  QObject::connect(&archive, &Archive::AvailabilityChanged,
                   [&](bool available) { wasUnavailable |= !available; });
  for (int i = 1; i <= count; ++i) {
    archive.Append(test::SampleRecord(arguments[7], arguments[9] + QString::number(i), 60));
  }
  if (arguments[10] == QLatin1String("exit")) return 0;
  QTimer::singleShot(kGiveUpMilliseconds, &application,
                     [&] { application.exit(kNotAllDelivered); });
  const int result = application.exec();
  return result != 0 ? result : wasUnavailable ? kWasUnavailable : 0;
}

// The monotonic clock every process of the machine shares, in milliseconds:
// the soak lays these lines beside the moments of its own faults.
qint64 MonotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// One line of what happened, flushed at once: the soak reads the file while
// this program may still be killed by a timeout.
void Say(const QString& line) {
  std::printf("%lld %s\n", static_cast<long long>(MonotonicMs()), qPrintable(line));
  std::fflush(stdout);
}

std::optional<TlsMode> TlsModeFromWord(const QString& word) {
  for (TlsMode mode : {TlsMode::Disable, TlsMode::Require, TlsMode::VerifyFull}) {
    if (word == TlsModeWord(mode)) return mode;
  }
  return std::nullopt;
}

// What the lane went through, printed as one line of key=value pairs at the end.
struct SoakFigures {
  int handed = 0;
  QSet<QString> delivered;
  int deliveredTwice = 0;
  int refused = 0;
  int outages = 0;
  qint64 unavailableSince = -1;
  qint64 longestOutageMs = 0;
  qint64 longestAppendUs = 0;
  int mostAtRisk = 0;
  int setAside = 0;
};

int Soak(QCoreApplication& application, const QStringList& arguments) {
  if (arguments.size() != kSoakArguments && arguments.size() != kSoakArgumentsWithTls) {
    return kBadArguments;
  }
  const QString folder = arguments[2];
  ArchiveSettings settings = SettingsFrom(arguments, 3);
  const QString computer = arguments[8];
  const int count = arguments[9].toInt();
  const QString prefix = arguments[10];
  const int paceMs = arguments[11].toInt();
  const int boundSeconds = arguments[12].toInt();
  if (arguments.size() == kSoakArgumentsWithTls) {
    settings.tlsMode = TlsModeFromWord(arguments[13]);
    if (!settings.tlsMode) return kBadArguments;
    settings.rootCertificate = arguments[14];
  }

  SoakFigures figures;
  bool finished = false;
  const auto finish = [&](int code) {
    if (finished) return;
    finished = true;
    if (figures.unavailableSince >= 0) {
      figures.longestOutageMs =
          std::max(figures.longestOutageMs, MonotonicMs() - figures.unavailableSince);
    }
    Say(QStringLiteral("figures handed=%1 delivered=%2 delivered_twice=%3 refused=%4 outages=%5"
                       " longest_outage_ms=%6 longest_append_us=%7 most_at_risk=%8 set_aside=%9")
            .arg(figures.handed)
            .arg(figures.delivered.size())
            .arg(figures.deliveredTwice)
            .arg(figures.refused)
            .arg(figures.outages)
            .arg(figures.longestOutageMs)
            .arg(figures.longestAppendUs)
            .arg(figures.mostAtRisk)
            .arg(figures.setAside));
    application.exit(code);
  };
  // Nothing more can come once every record was either delivered or refused.
  const auto finishWhenAllAccountedFor = [&] {
    if (figures.handed < count ||
        static_cast<int>(figures.delivered.size()) + figures.refused < count) {
      return;
    }
    finish(figures.refused == 0 ? 0 : kSomeRefused);
  };

  // The program's own retry interval and exit wait, so the outages last as
  // long as a station's would.
  Archive archive(folder, settings);
  QObject::connect(&archive, &Archive::RecordDelivered, [&](const QString& id) {
    if (figures.delivered.contains(id)) ++figures.deliveredTwice;
    figures.delivered.insert(id);
    finishWhenAllAccountedFor();
  });
  QObject::connect(&archive, &Archive::AvailabilityChanged, [&](bool available) {
    if (!available) {
      ++figures.outages;
      figures.unavailableSince = MonotonicMs();
      Say(QStringLiteral("unavailable"));
      return;
    }
    if (figures.unavailableSince < 0) return;
    const qint64 outage = MonotonicMs() - figures.unavailableSince;
    figures.longestOutageMs = std::max(figures.longestOutageMs, outage);
    figures.unavailableSince = -1;
    Say(QStringLiteral("available after %1 ms").arg(outage));
  });
  QObject::connect(&archive, &Archive::RecordRefused, [&](const QString& path) {
    ++figures.refused;
    Say(QStringLiteral("refused %1").arg(path));
    finishWhenAllAccountedFor();
  });
  QObject::connect(&archive, &Archive::RecordsAtRiskChanged, [&](const QStringList& ids) {
    figures.mostAtRisk = std::max(figures.mostAtRisk, static_cast<int>(ids.size()));
    Say(QStringLiteral("at risk %1").arg(ids.size()));
  });
  QObject::connect(&archive, &Archive::SetAsideCountChanged,
                   [&](int setAside) { figures.setAside = setAside; });

  QTimer pace;
  pace.setInterval(paceMs);
  QObject::connect(&pace, &QTimer::timeout, [&] {
    const TestRecord record = test::SampleRecord(
        computer, prefix + QString::number(figures.handed + 1), kSoakPointsPerMeasurement);
    const auto before = std::chrono::steady_clock::now();
    archive.Append(record);
    const auto took = std::chrono::steady_clock::now() - before;
    figures.longestAppendUs =
        std::max<qint64>(figures.longestAppendUs,
                         std::chrono::duration_cast<std::chrono::microseconds>(took).count());
    if (++figures.handed == count) {
      pace.stop();
      Say(QStringLiteral("all %1 handed over").arg(count));
    }
  });
  pace.start();
  QTimer::singleShot(std::chrono::seconds(boundSeconds), &application, [&] {
    Say(QStringLiteral("bound of %1 s reached").arg(boundSeconds));
    finish(kNotAllDelivered);
  });
  Say(QStringLiteral("lane %1: %2 records, one every %3 ms").arg(computer).arg(count).arg(paceMs));
  return application.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  if (arguments.size() > 1 && arguments[1] == kSoakSwitch) return Soak(application, arguments);
  if (arguments.size() != kArguments) return kBadArguments;
  return WaitOrExit(application, arguments);
}
