// The norms list ("norma.txt" in the program folder): the smoke limits an
// operator picks from for the report's norms line, with two built-in lines.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace kestrova {

inline const QString kNormsFileName = QStringLiteral("norma.txt");
inline const QString kDefaultNormsLine1 = QStringLiteral("    по ГОСТ без наддува:   2,5  м-1");
inline const QString kDefaultNormsLine2 = QStringLiteral("    по ГОСТ с наддувом:    3,0  м-1");

// Writes the list to the norms file, aside and then in place; a norms file
// that exists but cannot be read is left alone. Failures are silent: the list
// in memory stays as it is.
void SaveNormsList(const QStringList& normsList, const QString& programFolder);

// Puts the two default lines in the first two places of the list (adding them
// to a shorter list; later lines stay) and writes the file.
void WriteDefaultNorms(QStringList& normsList, const QString& programFolder);

// Reloads the list from the norms file. A missing file, or one without a
// line, gets the default lines written into it; a missing file keeps the
// lines the list already held. An unreadable file is neither replaced nor
// emptied. Then a NormIndex outside the list (beyond its end, or negative)
// becomes 0.
void LoadNormsList(QStringList& normsList, int32_t& normIndex, const QString& programFolder);

}  // namespace kestrova
