// The frame every dialog of the program shares: a fixed client size, a close
// box as its only window button, and a place in the middle of the screen.
#pragma once

#include <QSize>

class QDialog;
class QWidget;

namespace kestrova {

// Fixes the client area and leaves the title bar with its close box alone.
void MakeFixedDialog(QDialog& dialog, QSize clientSize);

// Moves a shown window so that its frame stands in the middle of its screen.
void CenterOnScreen(QWidget& window);

}  // namespace kestrova
