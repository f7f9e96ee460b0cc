/*
 * Holds the geometry that strokes share: building the full path, growing by a point, recognising a
 * grown stroke, and finding the segments near an area. Segments are numbered by their end point,
 * so numbering starts at 1 and a single-point stroke has none. Subclasses steer it through
 * reach(), withPoints(), grownBy() and paintsLike().
 */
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

std::shared_ptr<const PathDrawable> PathDrawable::extended(const QPointF &point, StrokeDynamics::Point dynamics) const
{
    return grownBy(point, dynamics);
}

std::shared_ptr<const PathDrawable> PathDrawable::grownBy(const QPointF &point, StrokeDynamics::Point) const
{
    // The default drops the dynamics; a stroke that records them overrides this, as BrushDrawable
    // does.
    return withPoints(m_points.appended(point));
}

bool PathDrawable::isExtensionOf(const PathDrawable &older) const
{
    // The strict size test means a stroke is no extension of itself.
    return m_points.size() > older.m_points.size() && m_points.continues(older.m_points) && paintsLike(older);
}

void PathDrawable::forEachSegmentNear(const QRectF &area, const std::function<void(qsizetype)> &visit) const
{
    const qreal reach = this->reach();
    const QRectF reached = area.adjusted(-reach, -reach, reach, reach);
    for (qsizetype index = 1; index < m_points.size(); ++index) {
        // Normalized because a stroke moving left or up gives negative sizes. The edges are
        // compared by hand since QRectF::intersects() is false for the zero-width or zero-height
        // box of a straight vertical or horizontal segment.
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
        // A gap starts a new subpath, so skipped segments are not bridged: indices 2, 3, 7 give a
        // move to point 1, lines to 2 and 3, a move to 6 and a line to 7.
        if (index != runEnd + 1 || runEnd < 0)
            part.moveTo(m_points.at(index - 1));
        part.lineTo(m_points.at(index));
        runEnd = index;
    });
    return part;
}

} // namespace scribbo
