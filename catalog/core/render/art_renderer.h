#pragma once

#include "art/line_art.h"

#include <QImage>

// Paints line art at any size, keeping the 4:5 design space filling the picture.
namespace ArtRenderer {

// Black lines on a transparent background, so painting below shows through.
QImage lineArt(const LineArt &art, const QSize &size);
// The same lines on white, for small previews in the grids.
QImage preview(const LineArt &art, const QSize &size);
// Pastel-filled regions on a tinted page, as if already colored; used for book covers.
QImage coloredCover(const LineArt &art, const QSize &size, quint64 seed);
// An opaque white page that gives the paint screen its canvas size.
QImage placeholder(const QSize &size);

} // namespace ArtRenderer
