// What a screen reader calls a field, and the label that leads the keyboard
// to it: one place, so every dialog names its fields the same way.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace kestrova {

// The words of a caption as a name: without its mnemonic mark, a placeholder
// tag such as "(#3)", what follows a colon and extra blanks
// ("№ &автомобиля:         (#3)" names "№ автомобиля").
QString NameFromCaption(const QString& caption);

// Makes `label` the buddy of `field` (its mnemonic, if it has one, moves the
// focus there) and names the field by the label's caption.
void NameByLabel(QLabel* label, QWidget* field);

}  // namespace kestrova
