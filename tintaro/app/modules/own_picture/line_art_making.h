#pragma once

#include <QImage>

// Line art for the paint screen from a picture of the user's own. The paint screen lays line art
// over the painting and the fill tool stops at its lines, so line art is dark, opaque lines on
// transparent paper.
namespace LineArtMaking {
// True when picture already is line art: dark lines on white or transparent paper, with little
// else (no shading, no colour areas).
bool isCleanLineArt(const QImage &picture);
// Clean line art as the paint screen lays it: white made transparent, the lines kept as drawn.
QImage cleaned(const QImage &picture);

// The detail of extracted outlines, from only the main shapes to every edge.
inline constexpr int minDetail = 0;
inline constexpr int maxDetail = 100;
inline constexpr int defaultDetail = 50;
// Outlines of any picture (a photo, a drawing scanned on grey paper): dark, closed enough for the
// fill tool, on transparent paper, at the picture's size.
QImage extracted(const QImage &picture, int detail);
} // namespace LineArtMaking
