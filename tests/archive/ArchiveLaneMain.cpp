// A program of one lane for the tests that need several processes: it hands
// `count` records to an Archive, the way the console does after each test,
// and exits with 0 once all were delivered without the archive ever being
// unavailable ("wait"), or right after handing them over ("exit"), leaving
// the rest to its exit wait and its spool.
// Usage: archive_lane <folder> <sqlite|postgresql> <host> <port> <database> <user>
//                     <computer> <count> <vehicle prefix> <wait|exit>
#include <QCoreApplication>
#include <QTimer>

#include "archive/Archive.h"
#include "archive/ArchiveFixtures.h"

using namespace kestrova;

namespace {

constexpr int kArguments = 11;
constexpr int kGiveUpMilliseconds = 120000;
constexpr int kNotAllDelivered = 1;
constexpr int kWasUnavailable = 3;

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  if (arguments.size() != kArguments) return 2;
  ArchiveSettings settings;
  settings.engine = arguments[2] == QLatin1String("postgresql") ? ArchiveEngine::PostgreSQL
                                                                : ArchiveEngine::SQLite;
  settings.host = arguments[3];
  settings.port = arguments[4].toInt();
  settings.database = arguments[5];
  settings.user = arguments[6];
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
