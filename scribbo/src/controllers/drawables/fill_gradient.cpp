#include "fill_gradient.h"

#include <QColor>
#include <QLineF>
#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace scribbo {

namespace {

// Far beyond any mask (8192 pixels a side at most), and near enough that the gradient's squared
// lengths stay well inside what Qt's rasteriser computes with.
constexpr qreal farthest = 1e9;

bool laidOut(qreal value)
{
    return std::abs(value) <= farthest;
}

} // namespace

QBrush FillGradient::brush(const QTransform &toPixels) const
{
    const QPointF from = toPixels.map(start);
    const QPointF to = toPixels.map(end);
    const qreal length = QLineF(from, to).length();
    if (!(laidOut(from.x()) && laidOut(from.y()) && laidOut(to.x()) && laidOut(to.y()) && laidOut(length)) || length == 0)
        return QBrush(QColor::fromRgba(endColor));
    const QGradientStops stops { { 0, QColor::fromRgba(startColor) }, { 1, QColor::fromRgba(endColor) } };
    if (shape == Shape::radial) {
        QRadialGradient radial(from, length);
        radial.setStops(stops);
        return QBrush(radial);
    }
    QLinearGradient linear(from, to);
    linear.setStops(stops);
    return QBrush(linear);
}

} // namespace scribbo
