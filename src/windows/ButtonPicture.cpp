#include "windows/ButtonPicture.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QVariant>

namespace kestrova {

namespace {

// Which standard picture the button shows, and the side of the picture it has
// decoded so far (0 once it holds the whole icon).
const char kPictureProperty[] = "standardPicture";
const char kDecodedSideProperty[] = "standardPictureSide";

void TakeWholeIcon(QPushButton* button, QStyle::StandardPixmap picture) {
  button->setIcon(button->style()->standardIcon(picture, nullptr, button));
  button->setProperty(kDecodedSideProperty, 0);
}

}  // namespace

void SetButtonPicture(QPushButton* button, QStyle::StandardPixmap picture) {
  button->setProperty(kPictureProperty, static_cast<int>(picture));
  const QPixmap small = button->style()->standardPixmap(picture, nullptr, button);
  if (small.isNull()) {
    TakeWholeIcon(button, picture);
    return;
  }
  button->setIcon(QIcon(small));
  button->setProperty(kDecodedSideProperty, small.width());
}

void SetButtonPictureSide(QPushButton* button, int side) {
  button->setIconSize(QSize(side, side));
  const int decoded = button->property(kDecodedSideProperty).toInt();
  if (decoded > 0 && side > decoded) {
    TakeWholeIcon(button,
                  static_cast<QStyle::StandardPixmap>(button->property(kPictureProperty).toInt()));
  }
}

}  // namespace kestrova
