#include "path_drawable.h"

#include <stdexcept>

namespace scribbo {

PathDrawable::PathDrawable(PointList points, double strokeWidth, bool hidden)
    : Drawable(hidden), m_points(std::move(points)), m_strokeWidth(strokeWidth)
{
    if (m_points.isEmpty())
        throw std::invalid_argument("A path drawable needs at least one point.");
}

QPainterPath PathDrawable::path() const
{
    QPainterPath path;
    path.moveTo(m_points.first());
    for (qsizetype index = 1; index < m_points.size(); ++index)
        path.lineTo(m_points.at(index));
    return path;
}

bool PathDrawable::isExtensionOf(const PathDrawable &older) const
{
    return m_points.size() > older.m_points.size() && m_points.continues(older.m_points)
            && compositionMode() == older.compositionMode() && pen() == older.pen();
}

void PathDrawable::draw(QPainter &canvas, const QSizeF &) const
{
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.setCompositionMode(compositionMode());
    canvas.setPen(pen());
    canvas.setBrush(Qt::NoBrush);
    const QPainterPath stroke = path();
    // Qt drops segments of zero length, so a stroke that never left its first point has an empty
    // outline; a point drawn with the same round-capped pen gives it its dot.
    if (stroke.length() == 0)
        canvas.drawPoint(m_points.first());
    else
        canvas.drawPath(stroke);
    canvas.restore();
}

} // namespace scribbo
