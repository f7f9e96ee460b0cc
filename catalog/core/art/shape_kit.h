#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

// Building blocks for line art, in design-space units. Closed shapes are meant as regions to
// color; the "line" helpers give open detail strokes.
namespace ShapeKit {

QPointF polar(const QPointF &center, qreal radius, qreal degrees);

QPainterPath circle(const QPointF &center, qreal radius);
QPainterPath ellipse(const QPointF &center, qreal rx, qreal ry);
QPainterPath rect(const QRectF &rect, qreal cornerRadius = 0);
QPainterPath polygon(const QList<QPointF> &points);
QPainterPath smoothClosed(const QList<QPointF> &points);
QPainterPath regularPolygon(const QPointF &center, qreal radius, int sides, qreal rotationDegrees = -90);
QPainterPath star(const QPointF &center, qreal outer, qreal inner, int points, qreal rotationDegrees = -90);
// A round-ended petal growing from base in the given direction.
QPainterPath petal(const QPointF &base, qreal degrees, qreal length, qreal width);
// A leaf pointed at both ends.
QPainterPath leaf(const QPointF &base, qreal degrees, qreal length, qreal width);
QPainterPath heart(const QPointF &center, qreal size);
QPainterPath cloud(const QPointF &center, qreal width);
// The ring between two circles, or between two arcs when sweep is less than 360.
QPainterPath band(const QPointF &center, qreal inner, qreal outer, qreal startDegrees, qreal sweepDegrees);
// A circle with n bumps on its rim.
QPainterPath scallop(const QPointF &center, qreal radius, int bumps, qreal bumpRadius);

// The outline of a thick stroke along a path: stems, branches, tails.
QPainterPath thick(const QPainterPath &path, qreal width);

QPainterPath line(const QPointF &from, const QPointF &to);
QPainterPath polyline(const QList<QPointF> &points);
QPainterPath smoothLine(const QList<QPointF> &points);
QPainterPath arc(const QPointF &center, qreal radius, qreal startDegrees, qreal sweepDegrees);
QPainterPath wave(const QPointF &from, qreal length, qreal amplitude, int waves);

QPainterPath rotated(const QPainterPath &path, const QPointF &center, qreal degrees);
QPainterPath mirrored(const QPainterPath &path, qreal axisX);

} // namespace ShapeKit
