// The report template ("TemplateDef.txt" in the program folder, or the built-in
// default) and the rebuild of the report lines from it.
#pragma once

#include <QString>
#include <QStringList>

#include "documents/Placeholders.h"

namespace kestrova {

// Found without regard to letter case (see ProgramFilePath).
inline const QString kTemplateFileName = QStringLiteral("TemplateDef.txt");

// The built-in template, 28 lines with the norms line "  #C" as line 24, 27
// lines without it.
QStringList DefaultTemplate(bool normsInReport);

// Replaces the report lines with the template file's lines, or, when the file
// is missing, with the default template, which is then written to the file
// with its placeholders; then substitutes the placeholders.
void RebuildReport(QStringList& reportLines, const QString& programFolder,
                   const TReportInputs& inputs);

}  // namespace kestrova
