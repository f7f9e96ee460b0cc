#include "pen_path_drawable.h"

#include <typeinfo>

namespace scribbo {

bool PenPathDrawable::paintsLike(const PathDrawable &other) const
{
    if (typeid(*this) != typeid(other))
        return false;
    const auto &pen = static_cast<const PenPathDrawable &>(other);
    return compositionMode() == pen.compositionMode() && this->pen() == pen.pen();
}

void PenPathDrawable::draw(QPainter &canvas, const QSizeF &) const
{
    stroke(canvas, path());
}

void PenPathDrawable::drawPart(QPainter &canvas, const QRectF &area) const
{
    const QPainterPath part = partNear(area);
    if (part.length() == 0)
        stroke(canvas, path());
    else
        stroke(canvas, part);
}

void PenPathDrawable::stroke(QPainter &canvas, const QPainterPath &path) const
{
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.setCompositionMode(compositionMode());
    canvas.setPen(pen());
    canvas.setBrush(Qt::NoBrush);
    // Qt drops segments of zero length, so a stroke that never left its first point has an empty
    // outline; a point drawn with the same round-capped pen gives it its dot.
    if (path.length() == 0)
        canvas.drawPoint(points().first());
    else
        canvas.drawPath(path);
    canvas.restore();
}

} // namespace scribbo
