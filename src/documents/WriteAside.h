// Writing one of the operator's files aside and then putting it in place, so a
// full disk or a crash mid-write leaves the previous file as it was.
#pragma once

#include <QByteArray>
#include <QString>

namespace kestrova {

enum class WriteOutcome {
  Written,
  // The file could not be created: missing or read-only folder without the
  // file in it, read-only file, a folder in the file's place. Nothing was
  // touched.
  NotCreated,
  // Creating worked but writing or replacing failed; the previous file, if
  // any, is still there unchanged.
  NotWritten,
};

// Where the folder takes no new file but the file itself is there and
// writable, the file is overwritten where it stands instead; should that
// write fail, the previous content is written back.
WriteOutcome WriteFileAside(const QString& path, const QByteArray& bytes);

}  // namespace kestrova
