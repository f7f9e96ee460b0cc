#include "erase_drawable.h"

namespace scribbo {

EraseDrawable::EraseDrawable(PointList points, double strokeWidth, bool hidden)
    : PathDrawable(std::move(points), strokeWidth, hidden)
{
}

PathDrawablePtr EraseDrawable::extended(const QPointF &point) const
{
    return std::make_shared<EraseDrawable>(points().appended(point), strokeWidth());
}

QPen EraseDrawable::pen() const
{
    // The colour has no effect under the clear mode; only the covered area counts.
    return QPen(Qt::black, strokeWidth(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPainter::CompositionMode EraseDrawable::compositionMode() const
{
    return QPainter::CompositionMode_Clear;
}

} // namespace scribbo
