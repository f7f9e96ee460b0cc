#pragma once

#include <QByteArray>
#include <QImage>

// Turns downloaded bytes into a picture. Kept apart from the loader so that the exact step the
// application runs on bytes from the network can be exercised on its own.
namespace PictureDecoder {
// A null image for bytes that are not a picture Qt can read.
QImage decode(const QByteArray &bytes);
} // namespace PictureDecoder
