#pragma once

#include "pen_path_drawable.h"

namespace scribbo {

// An erasing stroke: clears what was painted before it in the same layer.
class EraseDrawable : public PenPathDrawable
{
public:
    EraseDrawable(PointList points, double strokeWidth, bool hidden = false);

    PathDrawablePtr withPoints(PointList points) const override;

protected:
    QPen pen() const override;
    QPainter::CompositionMode compositionMode() const override;
};

} // namespace scribbo
