#include "erase_drawable.h"

namespace scribbo {

EraseDrawable::EraseDrawable(PointList points, double strokeWidth, bool hidden)
    : PenPathDrawable(std::move(points), strokeWidth, hidden)
{
}

PathDrawablePtr EraseDrawable::withPoints(PointList points) const
{
    return std::make_shared<EraseDrawable>(std::move(points), strokeWidth());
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
