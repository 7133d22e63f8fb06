// The program's own notices in one place: the conditions that stand until
// what ends them happens, and one-off news that shows for a while.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>
#include <chrono>
#include <map>

namespace kestrova {

// How much a notice matters, least first: the line shows the most severe in
// its colour.
enum class NoticeSeverity { News, Warning, Fault, DataAtRisk };

// The conditions the program stands behind, the most severe first; among
// conditions of one severity the one listed first is shown first. Each says
// what ends it; the window that hears of it ends it.
enum class Condition {
  // Records only the program's memory holds: ends once the archive reports
  // every one kept.
  RecordsAtRisk,
  // Ends when the archive works again.
  ArchiveUnavailable,
  // A record the archive database refused: ends when the records set aside
  // are put back into the spool, or none is left set aside.
  RecordRefused,
  // The archive database is not in UTF-8: ends when the archive works again.
  EncodingRefused,
  // A port refused for lack of rights: ends when a scan finds the instrument
  // or is refused no port.
  PortDenied,
  // The archive is older than this program and this lane may not upgrade
  // it: ends when the archive says it is upgraded.
  UpgradeNeeded,
};

NoticeSeverity SeverityOf(Condition condition);

struct Notice {
  NoticeSeverity severity;
  QString text;
  bool operator==(const Notice& other) const {
    return severity == other.severity && text == other.text;
  }
};

// Long enough to be read at a glance from the test bay, short enough that it
// is not taken for a condition.
inline constexpr std::chrono::milliseconds kNewsLasts = std::chrono::seconds(10);

class Notices : public QObject {
  Q_OBJECT

 public:
  explicit Notices(std::chrono::milliseconds newsLasts = kNewsLasts, QObject* parent = nullptr);

  // Raises the condition with its text, or gives a standing one its new text.
  void Raise(Condition condition, const QString& text);
  void End(Condition condition);
  bool Standing(Condition condition) const;
  // News shown for newsLasts beside whatever condition stands; a newer one
  // takes its place and its time.
  void Tell(const QString& news);

  // Every standing condition, the most severe first.
  QVector<Notice> Conditions() const;
  // The news while it lasts, else empty.
  const QString& News() const { return news_; }
  // Every notice as the operator's list shows it: the conditions, then the
  // news.
  QVector<Notice> All() const;

 signals:
  // Only when a notice comes, goes or changes its text.
  void Changed();

 private:
  void NewsLapsed();

  std::map<Condition, QString> standing_;
  QString news_;
  QTimer newsTimer_;
};

}  // namespace kestrova
