#pragma once

#include <QBrush>
#include <QPointF>
#include <QRgb>
#include <QTransform>

namespace scribbo {

// How a gradient fill spreads its colours, in content coordinates: from startColor at start to
// endColor at end along the line between them (linear), or from startColor at start to endColor
// at end's distance from start, all round (radial). Beyond either end the colour of that end
// goes on.
struct FillGradient
{
    enum class Shape { linear, radial };

    Shape shape = Shape::linear;
    QPointF start;
    QPointF end;
    QRgb startColor = 0;
    QRgb endColor = 0;

    // The brush painting the gradient where toPixels takes content coordinates. A gradient with
    // no length, or one laid out farther than any picture reaches, has nothing to spread: its end
    // colour covers everything, as beyond its end.
    QBrush brush(const QTransform &toPixels) const;

    bool operator==(const FillGradient &other) const = default;
};

} // namespace scribbo
