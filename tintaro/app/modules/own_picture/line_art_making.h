#pragma once

#include <QImage>

// Line art for the paint screen from a picture of the user's own. The paint screen lays line art
// over the painting and the fill tool stops at its lines, so line art is dark, opaque lines on
// transparent paper. The functions take a picture of any format; cleaned and extracted give one of
// the same size in QImage::Format_ARGB32_Premultiplied, and a null picture for a null one. They
// touch nothing but their picture, so they may run on any thread.
namespace LineArtMaking {
// True when picture already is line art: dark lines (black, grey or a dark colour, anti-aliased or
// not) on white or transparent paper, with little else (no shading, no areas of colour).
bool isCleanLineArt(const QImage &picture);
// Clean line art as the paint screen lays it: white made transparent, the lines kept as drawn, so
// that over white paper it looks as picture did.
QImage cleaned(const QImage &picture);

// The detail of extracted outlines, from only the main shapes to every edge.
inline constexpr int minDetail = 0;
inline constexpr int maxDetail = 100;
inline constexpr int defaultDetail = 50;
// Outlines of any picture (a photo, a drawing scanned on grey paper): black lines closed enough
// for the fill tool, on transparent paper, at the picture's size. Transparent parts of picture lie
// on white. detail is taken within minDetail..maxDetail; more detail never gives fewer lines, and
// the same picture and detail give the same lines.
QImage extracted(const QImage &picture, int detail);
} // namespace LineArtMaking
