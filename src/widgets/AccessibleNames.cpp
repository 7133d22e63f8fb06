#include "widgets/AccessibleNames.h"

#include <QLabel>
#include <QRegularExpression>

namespace kestrova {
namespace {

const QRegularExpression kPlaceholderTag(QStringLiteral("\\(#[0-9A-Z]\\)"));

}  // namespace

QString NameFromCaption(const QString& caption) {
  QString name = caption;
  name.remove(kPlaceholderTag);
  // A doubled mark stands for the character itself, a single one marks the mnemonic.
  name.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  name.remove(QLatin1Char('&'));
  name.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  const int colon = name.indexOf(QLatin1Char(':'));
  if (colon >= 0) name.truncate(colon);
  return name.simplified().replace(QStringLiteral(" ,"), QStringLiteral(","));
}

void NameByLabel(QLabel* label, QWidget* field) {
  label->setBuddy(field);
  field->setAccessibleName(NameFromCaption(label->text()));
}

}  // namespace kestrova
