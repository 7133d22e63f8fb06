// The canonical form of an archived record and the hash that chains it to the
// previous record of its computer. README.md documents the form byte by byte.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "archive/Amendment.h"
#include "archive/TestRecord.h"

namespace kestrova {

// The previous hash of a computer's first record: 64 zeros.
inline const QByteArray kFirstPreviousHash(64, '0');

// A text as the archive keeps it, in the spool, its columns and its canonical
// form alike: U+0000, which PostgreSQL cannot store, and a surrogate without
// its pair (a pasted fragment of a character), which SQLite stores with the
// character after it swallowed and PostgreSQL as "?", become U+FFFD. Any
// other text goes back out exactly as it came in.
QString StorableText(const QString& text);
// Every text of a record or an amendment made storable, before it is
// spooled: the spool, the hash and the database then hold the same text.
TestRecord StorableRecord(const TestRecord& record);
Amendment StorableAmendment(const Amendment& amendment);

// The lines of a canonical form, "key=value\n" each: a text escaped so that it
// stays on its line, every number a decimal integer, no number an empty value.
class CanonicalLines {
 public:
  void Add(const char* key, const QByteArray& value);
  void Add(const char* key, const QString& value);
  void Add(const char* key, int value);
  void Add(const char* key, const std::optional<int>& value);
  QByteArray Text() const { return text_; }

 private:
  QByteArray text_;
};

// UTF-8 lines "key=value\n" in a fixed order, every number a decimal integer.
QByteArray CanonicalForm(const QString& id, int sequence, const TestRecord& record);

// An amendment's form, chained in its lane's amendments as a record is in its
// records; it names the record and the hash that record had when amended.
QByteArray AmendmentCanonicalForm(const QString& id, int sequence, const QByteArray& recordHash,
                                  const Amendment& amendment);

// SHA-256 of previousHash + "\n" + canonical, as 64 lower-case hex digits.
QByteArray ChainHash(const QByteArray& previousHash, const QByteArray& canonical);

}  // namespace kestrova
