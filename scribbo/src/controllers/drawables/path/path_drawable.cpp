#include "path_drawable.h"

#include <stdexcept>
#include <typeinfo>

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

std::shared_ptr<const PathDrawable> PathDrawable::extended(const QPointF &point, StrokeDynamics::Point dynamics) const
{
    return grownBy(point, dynamics);
}

std::shared_ptr<const PathDrawable> PathDrawable::grownBy(const QPointF &point, StrokeDynamics::Point) const
{
    return withPoints(m_points.appended(point));
}

bool PathDrawable::paintsLike(const PathDrawable &other) const
{
    return typeid(*this) == typeid(other) && compositionMode() == other.compositionMode() && pen() == other.pen();
}

bool PathDrawable::isExtensionOf(const PathDrawable &older) const
{
    return m_points.size() > older.m_points.size() && m_points.continues(older.m_points) && paintsLike(older);
}

void PathDrawable::draw(QPainter &canvas, const QSizeF &) const
{
    stroke(canvas, path());
}

void PathDrawable::drawPart(QPainter &canvas, const QRectF &area) const
{
    const QPainterPath part = partNear(area);
    if (part.length() == 0)
        stroke(canvas, path());
    else
        stroke(canvas, part);
}

void PathDrawable::forEachSegmentNear(const QRectF &area, const std::function<void(qsizetype)> &visit) const
{
    const qreal reach = this->reach();
    const QRectF reached = area.adjusted(-reach, -reach, reach, reach);
    for (qsizetype index = 1; index < m_points.size(); ++index) {
        const QRectF bounds = QRectF(m_points.at(index - 1), m_points.at(index)).normalized();
        // A segment's outline lies within reach of its bounding box.
        if (bounds.right() >= reached.left() && bounds.left() <= reached.right() && bounds.bottom() >= reached.top()
            && bounds.top() <= reached.bottom())
            visit(index);
    }
}

QPainterPath PathDrawable::partNear(const QRectF &area) const
{
    QPainterPath part;
    qsizetype runEnd = -1;
    forEachSegmentNear(area, [&](qsizetype index) {
        if (index != runEnd + 1 || runEnd < 0)
            part.moveTo(m_points.at(index - 1));
        part.lineTo(m_points.at(index));
        runEnd = index;
    });
    return part;
}

void PathDrawable::stroke(QPainter &canvas, const QPainterPath &path) const
{
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.setCompositionMode(compositionMode());
    canvas.setPen(pen());
    canvas.setBrush(Qt::NoBrush);
    // Qt drops segments of zero length, so a stroke that never left its first point has an empty
    // outline; a point drawn with the same round-capped pen gives it its dot.
    if (path.length() == 0)
        canvas.drawPoint(m_points.first());
    else
        canvas.drawPath(path);
    canvas.restore();
}

} // namespace scribbo
