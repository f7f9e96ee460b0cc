#pragma once

#include "../drawable.h"
#include "point_list.h"
#include "stroke_dynamics.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace scribbo {

// A stroke along recorded points: straight segments between consecutive points, no smoothing. The
// kinds of stroke differ in how they paint them.
class PathDrawable : public Drawable
{
public:
    // points must not be empty; the first is where the pointer went down.
    PathDrawable(PointList points, double strokeWidth, bool hidden);

    const PointList &points() const { return m_points; }
    double strokeWidth() const { return m_strokeWidth; }

    // The path: a move to the first point, then a straight segment to each further point.
    QPainterPath path() const;

    // Draws only the segments that may touch area, which is enough to paint every pixel of area,
    // at what the part costs.
    virtual void drawPart(QPainter &canvas, const QRectF &area) const = 0;

    // How far from its points the stroke may paint, in content coordinates.
    virtual qreal reach() const { return m_strokeWidth / 2; }

    // The same kind of stroke with one more point at its end, held as dynamics says.
    std::shared_ptr<const PathDrawable> extended(const QPointF &point, StrokeDynamics::Point dynamics = {}) const;
    // The same kind of stroke, painted the same way, along other points.
    virtual std::shared_ptr<const PathDrawable> withPoints(PointList points) const = 0;

    // Whether this stroke is older grown by more points, painted the same way.
    bool isExtensionOf(const PathDrawable &older) const;

protected:
    virtual std::shared_ptr<const PathDrawable> grownBy(const QPointF &point, StrokeDynamics::Point dynamics) const;
    // Whether other paints its points exactly as this stroke does.
    virtual bool paintsLike(const PathDrawable &other) const = 0;

    // Calls visit with the index of every segment (from point index - 1 to point index) that may
    // paint within area, in order.
    void forEachSegmentNear(const QRectF &area, const std::function<void(qsizetype)> &visit) const;
    // The path through the segments that may paint within area, or an empty path when none does.
    QPainterPath partNear(const QRectF &area) const;

private:
    const PointList m_points;
    const double m_strokeWidth;
};

using PathDrawablePtr = std::shared_ptr<const PathDrawable>;

} // namespace scribbo
