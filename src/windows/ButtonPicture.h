// A button's picture from the style, decoded at the size the button draws it.
// The style's icon holds 16, 32 and 128-pixel pictures and decodes all three
// when it is made, for buttons that draw theirs at about ten pixels in the
// designed window.
#pragma once

#include <QStyle>

class QPushButton;

namespace kestrova {

// Gives the button the style's small picture of `picture`.
void SetButtonPicture(QPushButton* button, QStyle::StandardPixmap picture);

// Draws the picture `side` pixels square. Above the small picture's size the
// button takes the style's whole icon, so that a large window shows a sharp
// picture rather than a small one blown up.
void SetButtonPictureSide(QPushButton* button, int side);

}  // namespace kestrova
