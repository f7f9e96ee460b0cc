/*
 * Supplies the base class with a solid round pen in the stroke's colour and with source-over
 * blending, and copies those settings when given other points.
 */
#include "free_style_drawable.h"

namespace scribbo {

FreeStyleDrawable::FreeStyleDrawable(PointList points, QRgb color, double strokeWidth, bool hidden)
    : PenPathDrawable(std::move(points), strokeWidth, hidden), m_color(color)
{
}

PathDrawablePtr FreeStyleDrawable::withPoints(PointList points) const
{
    return std::make_shared<FreeStyleDrawable>(std::move(points), m_color, strokeWidth());
}

QPen FreeStyleDrawable::pen() const
{
    // fromRgba keeps the colour's alpha, which QColor's plain QRgb constructor would drop.
    return QPen(QColor::fromRgba(m_color), strokeWidth(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPainter::CompositionMode FreeStyleDrawable::compositionMode() const
{
    return QPainter::CompositionMode_SourceOver;
}

} // namespace scribbo
