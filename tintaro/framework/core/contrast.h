#pragma once

#include <QColor>

// How well colours read on one another, as the WCAG measures it.
namespace Contrast {
// The ratio of two opaque colours, from 1 to 21.
double ratio(const QColor &a, const QColor &b);
// Black or white, whichever reads better on background.
QColor textOn(const QColor &background);
// color, blended towards black or white (whichever background is not) as far as needed to read at
// least at wanted on background.
QColor readableOn(const QColor &color, const QColor &background, double wanted = 4.5);
} // namespace Contrast
