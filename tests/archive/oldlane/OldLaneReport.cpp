// What a lane of an earlier release makes of an archive: its "Проверить
// архив" and its station summary of every record, printed whole as text, so
// that two databases can be compared through that release's eyes. Built
// against that release's archive (build-old-lane.sh), so it calls only what
// the archive of every release in the check offers.
// Usage: old_lane_report <folder> <sqlite|postgresql> <host> <port> <database> <user>
// For SQLite the database is <folder>/Kestrova.db.
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include "archive/ArchiveConnection.h"
#include "archive/StationSummary.h"
#include "archive/Verification.h"

using namespace kestrova;

namespace {

constexpr int kArguments = 7;
constexpr int kUsage = 2;
constexpr int kUnreadable = 1;

// Quoted, so that a blank or an empty value cannot shift the fields after it.
QString Quoted(QString text) {
  text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
      .replace(QLatin1Char('"'), QLatin1String("\\\""))
      .replace(QLatin1Char('\n'), QLatin1String("\\n"))
      .replace(QLatin1Char('\r'), QLatin1String("\\r"));
  return QLatin1Char('"') + text + QLatin1Char('"');
}

QString FaultWord(RecordFault fault) {
  return fault == RecordFault::ContentChanged ? QStringLiteral("content-changed")
                                              : QStringLiteral("chain-broken");
}

void PrintVerification(QTextStream& out, const Verification& verification) {
  out << "verification " << (verification.Intact() ? "intact" : "faulty") << '\n';
  for (const LaneVerification& lane : verification.lanes) {
    out << "lane " << Quoted(lane.computer) << ": records " << lane.records << ", last hash "
        << QString::fromLatin1(lane.lastHash);
    if (!lane.firstFault) {
      out << ", intact\n";
      continue;
    }
    const FaultyRecord& fault = *lane.firstFault;
    out << ", first fault " << FaultWord(fault.fault) << " at sequence " << fault.sequence
        << ", id " << fault.id << ", ended " << fault.endedAt.toString(Qt::ISODate) << ", vehicle "
        << Quoted(fault.vehicleNumber) << '\n';
  }
}

void PrintFigures(QTextStream& out, const GroupFigures& figures) {
  out << Quoted(figures.name) << ": tests " << figures.tests << ", unfit " << figures.unfit
      << ", median K ";
  if (!figures.medianK) {
    out << "none\n";
  } else if (figures.medianK->beyondScale) {
    out << "beyond scale\n";
  } else {
    // A median is a K or the mean of two: half a thousandth at the finest.
    out << QString::number(figures.medianK->thousandths, 'f', 1) << " thousandths\n";
  }
}

void PrintSummary(QTextStream& out, const StationSummary& summary) {
  out << "summary\n";
  for (const DayGroup& group : summary.days) {
    out << "day " << group.day.toString(Qt::ISODate) << ' ' << TestKindKey(group.kind)
        << " verdict " << group.verdict << " decision " << Quoted(group.decision) << ": "
        << group.count << '\n';
  }
  // Every step is counted; the empty ones are left out of the text only.
  out << "k steps " << summary.k.counts.size() << ", beyond scale " << summary.k.beyondScale
      << '\n';
  for (int step = 0; step < summary.k.counts.size(); ++step) {
    if (summary.k.counts[step] != 0)
      out << "k step " << step << ": " << summary.k.counts[step] << '\n';
  }
  for (const GroupFigures& make : summary.makes) {
    out << "make ";
    PrintFigures(out, make);
  }
  out << "other makes ";
  PrintFigures(out, summary.otherMakes);
  for (const GroupFigures& lane : summary.lanes) {
    out << "lane figures ";
    PrintFigures(out, lane);
  }
  for (const LaneAnchor& anchor : summary.anchors) {
    out << "anchor " << Quoted(anchor.computer) << ": sequence " << anchor.sequence << ", hash "
        << anchor.hash << '\n';
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  QTextStream err(stderr);
  if (arguments.size() != kArguments) {
    err << "usage: old_lane_report <folder> <sqlite|postgresql> <host> <port> <database> <user>\n";
    return kUsage;
  }
  // The same settings as the lane program's, from the same arguments.
  ArchiveSettings settings;
  settings.engine = arguments[2] == QLatin1String("postgresql") ? ArchiveEngine::PostgreSQL
                                                                : ArchiveEngine::SQLite;
  settings.host = arguments[3];
  settings.port = arguments[4].toInt();
  settings.database = arguments[5];
  settings.user = arguments[6];
  QString folder = arguments[1];
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');

  // Opening a missing SQLite file would make an empty one: a report reads,
  // it never creates.
  if (settings.engine == ArchiveEngine::SQLite && !QFileInfo::exists(folder + kSqliteFileName)) {
    err << "no archive: " << folder + kSqliteFileName << " does not exist\n";
    return kUnreadable;
  }
  ArchiveConnection connection(settings, folder);
  if (!connection.Open()) {
    err << "the archive database could not be opened\n";
    return kUnreadable;
  }
  const std::optional<Verification> verification = VerifyArchive(connection.Database());
  if (!verification) {
    err << "the archive could not be verified\n";
    return kUnreadable;
  }
  const std::optional<StationSummary> summary =
      QuerySummary(connection.Database(), RecordSelection{});
  if (!summary) {
    err << "the archive's summary could not be read\n";
    return kUnreadable;
  }
  QTextStream out(stdout);
  PrintVerification(out, *verification);
  PrintSummary(out, *summary);
  return 0;
}
