#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Turns a publisher's picture file into what the catalogue serves: line art whose white is
// transparent (the app lays the line art over the painting) and a preview on white paper at the
// size the grids show. Pictures larger than the line art's size are scaled down to fit it; SVG
// drawings are drawn at that size. Decoding stays within bounds: a picture whose header claims
// more pixels than maxPixels is refused before it is decoded.
namespace LineArtNormaliser {

inline constexpr qint64 maxPixels = 40'000'000;

struct Normalised
{
    QImage lineArt; // ARGB32, transparent where the picture was white
    QImage preview; // RGB32, white paper
    QString failure; // set when neither could be made
};

// suffix: the file's suffix in lower case ("png", "jpg", "jpeg", "webp", "svg").
Normalised normalise(const QByteArray &bytes, const QString &suffix, const QSize &lineArtSize, const QSize &previewSize);

// Transparency from whiteness: each pixel keeps its colour, with an opacity of its darkest
// channel's distance from white, so white vanishes, black and full colours stay whole, and the
// soft edges of lines fade rather than leaving a white fringe.
QImage whiteMadeTransparent(const QImage &picture);

} // namespace LineArtNormaliser
