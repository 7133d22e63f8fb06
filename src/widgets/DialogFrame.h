// The frame every dialog of the program shares: a fixed client size, a close
// box as its only window button, a place in the middle of the screen, and
// buttons at their designed places.
#pragma once

#include <QRect>
#include <QSize>

class QBoxLayout;
class QDialog;
class QPushButton;
class QString;
class QWidget;

namespace kestrova {

// Fixes the client area and leaves the title bar with its close box alone.
void MakeFixedDialog(QDialog& dialog, QSize clientSize);

// Moves a shown window so that its frame stands in the middle of its screen.
void CenterOnScreen(QWidget& window);

// Gives a resizable window its start size, or less where the screen's free
// area (at the desk's display scale) is smaller, so its frame and its
// buttons are never beyond the screen's edge.
void ResizeWithinScreen(QWidget& window, QSize wanted);

// Whether Enter clicks a push button that has the focus. Most dialogs leave
// Enter to their fields, so that no button ever becomes the default.
enum class EnterClicks { WhenFocused, Never };

// A push button with its object name at its designed place.
QPushButton* AddButton(QWidget* parent, const char* objectName, const QString& caption,
                       const QRect& at, EnterClicks enter = EnterClicks::Never);

// A push button added to a row of commands in a resizable window; Enter does
// not click it unless it is made the default.
QPushButton* AddRowButton(QBoxLayout* row, const char* objectName, const QString& caption);

}  // namespace kestrova
