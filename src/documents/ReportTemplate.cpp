// The report template: the built-in default, written out when the template file
// is missing, and the rebuild of the report lines from the template.
#include "documents/ReportTemplate.h"

#include "documents/ProgramFolder.h"
#include "documents/TextFile.h"

namespace kestrova {

// Builds the report text from a line template. RebuildReport takes the lines from the template
// file or, when there is none, from DefaultTemplate, and then has SubstitutePlaceholders fill them
// in the same list. A default is saved before it is filled. The norms flag shapes the template
// only while no file exists; after that the file's own lines decide whether a #C line is there,
// and the flag controls just what #C yields.
QStringList DefaultTemplate(bool normsInReport) {
  QStringList lines = {
      QString(),                                                                      // 1
      QStringLiteral("  #1"),                                                         // 2
      QString(),                                                                      // 3
      QStringLiteral("  #2"),                                                         // 4
      QString(),                                                                      // 5
      QString(),                                                                      // 6
      QStringLiteral("     № автомобиля:  #3       VIN:   #B"),                       // 7
      QString(),                                                                      // 8
      QStringLiteral("     Марка:         #4"),                                       // 9
      QString(),                                                                      // 10
      QStringLiteral("     Владелец:      #5       #6"),                              // 11
      QString(),                                                                      // 12
      QStringLiteral("                        Дата:   #7     Время:  #8"),            // 13
      QString(),                                                                      // 14
      QString(),                                                                      // 15
      QStringLiteral("                Результаты анализа выхлопных газов."),          // 16
      QStringLiteral("                ___________________________________"),          // 17
      QStringLiteral("  Средний коэффициент ослабления на свободных ускорениях:"),    // 18
      QStringLiteral("      #0"),                                                     // 19
      QString(),                                                                      // 20
      QStringLiteral("  (Средний коэффициент ослабления на максимальных оборотах:"),  // 21
      QStringLiteral("      #A)"),                                                    // 22
      QString(),                                                                      // 23
  };
  if (normsInReport) lines.append(QStringLiteral("  #C"));  // 24
  lines.append({
      QString(),                                                          // 25
      QStringLiteral("               Решение по автомобилю :   #9"),      // 26
      QString(),                                                          // 27
      QStringLiteral("                                       Подпись:"),  // 28
  });
  return lines;
}

void RebuildReport(QStringList& reportLines, const QString& programFolder,
                   const TReportInputs& inputs) {
  // When no spelling of the name is found this is the name as given, so one path serves both to
  // look for the file and to create it.
  const QString path = ProgramFilePath(programFolder, kTemplateFileName);
  // Existence is tested apart from reading, so a template that is there but cannot be read does
  // not reach the branch that writes the default.
  if (IsExistingFile(path)) {
    // An unreadable template leaves the previous report lines; they are
    // substituted again, which changes nothing once they hold no placeholders.
    if (const std::optional<QStringList> templateLines = ReadTextFile(path)) {
      reportLines = *templateLines;
    }
  } else {
    reportLines = DefaultTemplate(inputs.NormsInReport);
    // A failed write is retried at the next rebuild, which finds the file
    // still missing.
    WriteTextFile(path, reportLines);
  }
  // Has to come after the write: done earlier, "#3" would be stored as the current vehicle number
  // and later reports would repeat it.
  SubstitutePlaceholders(reportLines, inputs);
}

}  // namespace kestrova
