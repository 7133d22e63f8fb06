// Pictures in the form a metafile carries them: uncompressed 24-bit rows of
// blue, green, red, bottom row first, each row padded to four bytes.
#pragma once

#include <QByteArray>
#include <QImage>

namespace kestrova::emf {

// Transparent parts are laid over white first: the reader copies the bits and
// has no alpha channel, and our pictures go onto white paper.
QByteArray BottomUpBgrRows(const QImage& image);

// Bytes of one row of width pixels, padding included.
int BgrRowBytes(int width);

}  // namespace kestrova::emf
