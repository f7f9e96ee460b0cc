#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// Turns downloaded bytes into a picture, within bounds. Kept apart from the loader so that the
// exact step the application runs on bytes from the network can be exercised on its own.
namespace PictureDecoder {
// The largest picture decoded, in pixels: 40 megapixels is over 25 times the largest picture of
// the catalogue (1080 x 1350) and holds an 8K frame, while its decoded 160 MB stays affordable.
// A picture whose header claims more fails without being decoded.
inline constexpr qint64 maxPixels = 40'000'000;
// What the decoder may allocate for one picture, in megabytes: 40 megapixels at 4 bytes each,
// with room to spare, for formats that only tell their size while decoding.
inline constexpr int allocationLimitMb = 256;

// The raster formats pictures come in from the network, and stored drafts with them. Whatever
// other readers the machine has installed (vector drawings, icons, bitmaps of other systems)
// never see those bytes: each is one more parser for hostile input, and the SVG reader's fails
// under the fuzzer.
const QList<QByteArray> &networkFormats();

// A decoded picture, or why there is none.
struct Decoded
{
    QImage image;
    QString failure;
    // The picture claims more pixels than maxPixels.
    bool tooLarge = false;
};

// Reads the header first, so a picture that claims too many pixels is refused before anything
// of its claimed size is allocated. Only the readers of formats see the bytes.
Decoded decode(const QByteArray &bytes, const QList<QByteArray> &formats = networkFormats());
} // namespace PictureDecoder
