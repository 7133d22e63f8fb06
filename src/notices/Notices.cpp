// The program's standing conditions ranked by severity, and the news that
// lapses on its own timer.
#include "notices/Notices.h"

#include <algorithm>

namespace kestrova {

NoticeSeverity SeverityOf(Condition condition) {
  switch (condition) {
    case Condition::RecordsAtRisk:
      return NoticeSeverity::DataAtRisk;
    case Condition::ArchiveUnavailable:
    case Condition::RecordRefused:
    case Condition::EncodingRefused:
    case Condition::PortDenied:
      return NoticeSeverity::Fault;
    case Condition::UpgradeNeeded:
      // Nothing waits that will not be delivered once the archive is upgraded.
      return NoticeSeverity::Warning;
  }
  return NoticeSeverity::Fault;
}

Notices::Notices(std::chrono::milliseconds newsLasts, QObject* parent) : QObject(parent) {
  newsTimer_.setSingleShot(true);
  // A coarse timer may end the news a twentieth early: it lasts its whole
  // time.
  newsTimer_.setTimerType(Qt::PreciseTimer);
  newsTimer_.setInterval(newsLasts);
  connect(&newsTimer_, &QTimer::timeout, this, &Notices::NewsLapsed);
}

void Notices::Raise(Condition condition, const QString& text) {
  const auto [place, added] = standing_.try_emplace(condition, text);
  if (!added) {
    if (place->second == text) return;
    place->second = text;
  }
  emit Changed();
}

void Notices::End(Condition condition) {
  if (standing_.erase(condition) > 0) emit Changed();
}

bool Notices::Standing(Condition condition) const { return standing_.count(condition) > 0; }

// The same news told again is news again: its time starts afresh.
void Notices::Tell(const QString& news) {
  newsTimer_.start();
  if (news == news_) return;
  news_ = news;
  emit Changed();
}

void Notices::NewsLapsed() {
  if (news_.isEmpty()) return;
  news_.clear();
  emit Changed();
}

QVector<Notice> Notices::Conditions() const {
  // The map keeps the conditions in their listed order; a stable sort by
  // severity keeps that order within each severity.
  QVector<Notice> notices;
  for (const auto& [condition, text] : standing_) notices.append({SeverityOf(condition), text});
  std::stable_sort(notices.begin(), notices.end(),
                   [](const Notice& a, const Notice& b) { return a.severity > b.severity; });
  return notices;
}

QVector<Notice> Notices::All() const {
  QVector<Notice> notices = Conditions();
  if (!news_.isEmpty()) notices.append({NoticeSeverity::News, news_});
  return notices;
}

}  // namespace kestrova
