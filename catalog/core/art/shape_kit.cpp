/*
 * Turns points, sizes and angles into QPainterPath outlines that the pictures add as regions,
 * lines or solids. Angles are in degrees and, since y grows downwards, run clockwise from the
 * right, so -90 points up; polar() sets this convention and the arc helpers negate their angles to
 * match it. Simple shapes are built from corner lists passed to polygon(), smooth ones go through
 * appendSmooth(), and compound ones are united and simplified into one outline. The functions keep
 * no state and return a new path.
 */
#include "shape_kit.h"

#include <QPainterPathStroker>
#include <QTransform>
#include <QtMath>

namespace ShapeKit {

// For example, centre (540, 700), radius 330 and -90 degrees gives (540, 370), straight above the
// centre.
QPointF polar(const QPointF &center, qreal radius, qreal degrees)
{
    const qreal radians = qDegreesToRadians(degrees);
    return center + QPointF(radius * qCos(radians), radius * qSin(radians));
}

QPainterPath circle(const QPointF &center, qreal radius)
{
    return ellipse(center, radius, radius);
}

QPainterPath ellipse(const QPointF &center, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(center, rx, ry);
    return path;
}

QPainterPath rect(const QRectF &rect, qreal cornerRadius)
{
    QPainterPath path;
    if (cornerRadius > 0)
        path.addRoundedRect(rect, cornerRadius, cornerRadius);
    else
        path.addRect(rect);
    return path;
}

QPainterPath polygon(const QList<QPointF> &points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

// Catmull-Rom through the points, turned into cubic segments.
static void appendSmooth(QPainterPath &path, const QList<QPointF> &points, bool closed)
{
    // The list must not be empty, because first() is called on it; smoothClosed() and smoothLine()
    // check the size before calling.
    const qsizetype n = points.size();
    // Neighbour lookup past the ends. A closed curve wraps round, and the second modulo handles
    // negatives: with 5 points, index -1 becomes 4. An open curve repeats its end point instead.
    auto at = [&](qsizetype i) {
        if (closed)
            return points[(i % n + n) % n];
        return points[qBound<qsizetype>(0, i, n - 1)];
    };
    path.moveTo(points.first());
    const qsizetype segments = closed ? n : n - 1;
    for (qsizetype i = 0; i < segments; ++i) {
        const QPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // The tangent at a point is half the distance between its neighbours, and a cubic's
        // control point lies a third of a tangent away, which gives the 6. Two open points give
        // controls on the straight line between them.
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    if (closed)
        path.closeSubpath();
}

QPainterPath smoothClosed(const QList<QPointF> &points)
{
    // Fewer than three points enclose no area, so the result is an empty path.
    QPainterPath path;
    if (points.size() >= 3)
        appendSmooth(path, points, true);
    return path;
}

QPainterPath regularPolygon(const QPointF &center, qreal radius, int sides, qreal rotationDegrees)
{
    QList<QPointF> points;
    for (int i = 0; i < sides; ++i)
        points.append(polar(center, radius, rotationDegrees + 360.0 * i / sides));
    return polygon(points);
}

QPainterPath star(const QPointF &center, qreal outer, qreal inner, int points, qreal rotationDegrees)
{
    QList<QPointF> corners;
    // Even corners lie on the outer radius and odd ones on the inner, so the first tip points
    // along rotationDegrees. Five points give ten corners 36 degrees apart.
    for (int i = 0; i < points * 2; ++i)
        corners.append(polar(center, i % 2 ? inner : outer, rotationDegrees + 180.0 * i / points));
    return polygon(corners);
}

QPainterPath petal(const QPointF &base, qreal degrees, qreal length, qreal width)
{
    QPainterPath path(QPointF(0, 0));
    // Drawn along the x axis from the origin. Both halves leave the tip almost straight across,
    // which rounds it, and the breadth at the middle comes to about the given width.
    path.cubicTo(QPointF(length * 0.35, -width * 0.75), QPointF(length * 1.05, -width * 0.6), QPointF(length, 0));
    path.cubicTo(QPointF(length * 1.05, width * 0.6), QPointF(length * 0.35, width * 0.75), QPointF(0, 0));
    path.closeSubpath();
    // QTransform applies the last added step first, so the shape turns about its base at the
    // origin and only then moves into place.
    return QTransform().translate(base.x(), base.y()).rotate(degrees).map(path);
}

QPainterPath leaf(const QPointF &base, qreal degrees, qreal length, qreal width)
{
    QPainterPath path(QPointF(0, 0));
    // A quadratic curve reaches half the height of its control point, so each side bulges by width
    // / 2 and the whole leaf is width across.
    path.quadTo(QPointF(length * 0.5, -width), QPointF(length, 0));
    path.quadTo(QPointF(length * 0.5, width), QPointF(0, 0));
    path.closeSubpath();
    return QTransform().translate(base.x(), base.y()).rotate(degrees).map(path);
}

QPainterPath heart(const QPointF &center, qreal size)
{
    const qreal s = size / 2;
    // Starts at the notch and goes round by the right lobe, the bottom point and the left lobe;
    // the left curves use the right ones' offsets with x negated and in reverse order. Change both
    // sides together to keep it symmetrical.
    QPainterPath path(center + QPointF(0, -s * 0.45));
    path.cubicTo(center + QPointF(s * 0.2, -s * 1.05), center + QPointF(s * 1.15, -s * 0.8), center + QPointF(s * 0.95, -s * 0.1));
    path.cubicTo(center + QPointF(s * 0.8, s * 0.4), center + QPointF(s * 0.25, s * 0.65), center + QPointF(0, s));
    path.cubicTo(center + QPointF(-s * 0.25, s * 0.65), center + QPointF(-s * 0.8, s * 0.4), center + QPointF(-s * 0.95, -s * 0.1));
    path.cubicTo(center + QPointF(-s * 1.15, -s * 0.8), center + QPointF(-s * 0.2, -s * 1.05), center + QPointF(0, -s * 0.45));
    path.closeSubpath();
    return path;
}

QPainterPath cloud(const QPointF &center, qreal width)
{
    // All parts scale with u. The outer circles reach 1.85 u to each side, so the cloud is a
    // little narrower than asked: 296 for a width of 320.
    const qreal u = width / 4;
    QPainterPath path = rect(QRectF(center.x() - u * 1.6, center.y(), u * 3.2, u * 0.9), u * 0.45);
    path = path.united(circle(center + QPointF(-u * 1.1, u * 0.2), u * 0.75));
    path = path.united(circle(center + QPointF(-u * 0.15, -u * 0.25), u * 1.05));
    path = path.united(circle(center + QPointF(u * 1.05, u * 0.15), u * 0.8));
    return path.simplified();
}

QPainterPath band(const QPointF &center, qreal inner, qreal outer, qreal startDegrees, qreal sweepDegrees)
{
    QPainterPath path;
    // Two whole circles in one path leave a hole, because a painter path fills by the odd-even
    // rule unless told otherwise.
    if (sweepDegrees >= 360) {
        path.addEllipse(center, outer, outer);
        path.addEllipse(center, inner, inner);
        return path;
    }
    const QRectF outerRect(center.x() - outer, center.y() - outer, 2 * outer, 2 * outer);
    const QRectF innerRect(center.x() - inner, center.y() - inner, 2 * inner, 2 * inner);
    // Qt counts arc angles anticlockwise, hence the minus signs. The outer arc runs forward and
    // the inner one back; arcTo() joins them with a straight edge and closing the path adds the
    // other.
    path.arcMoveTo(outerRect, -startDegrees);
    path.arcTo(outerRect, -startDegrees, -sweepDegrees);
    path.arcTo(innerRect, -(startDegrees + sweepDegrees), sweepDegrees);
    path.closeSubpath();
    return path;
}

QPainterPath scallop(const QPointF &center, qreal radius, int bumps, qreal bumpRadius)
{
    QPainterPath path = circle(center, radius);
    // The bumps are centred on the rim, so the shape reaches radius + bumpRadius from the centre.
    for (int i = 0; i < bumps; ++i)
        path = path.united(circle(polar(center, radius, 360.0 * i / bumps), bumpRadius));
    return path.simplified();
}

QPainterPath thick(const QPainterPath &path, qreal width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // Simplifying removes the overlaps where the outline crosses itself at bends, leaving a plain
    // region. The round caps add half the width beyond each end of the path.
    return stroker.createStroke(path).simplified();
}

QPainterPath line(const QPointF &from, const QPointF &to)
{
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

QPainterPath polyline(const QList<QPointF> &points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    return path;
}

QPainterPath smoothLine(const QList<QPointF> &points)
{
    QPainterPath path;
    if (points.size() >= 2)
        appendSmooth(path, points, false);
    return path;
}

QPainterPath arc(const QPointF &center, qreal radius, qreal startDegrees, qreal sweepDegrees)
{
    const QRectF box(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    // Moving to the start first avoids a stray line from the origin. A start of 30 with a sweep of
    // 120 runs along the bottom from right to left, which gives a smile.
    path.arcMoveTo(box, -startDegrees);
    path.arcTo(box, -startDegrees, -sweepDegrees);
    return path;
}

QPainterPath wave(const QPointF &from, qreal length, qreal amplitude, int waves)
{
    QPainterPath path(from);
    const qreal step = length / (waves * 2);
    for (int i = 0; i < waves * 2; ++i) {
        const qreal x = from.x() + step * i;
        const qreal dy = (i % 2 ? amplitude : -amplitude);
        // The control point is twice as far out as the amplitude because the curve reaches only
        // half of it. The first half wave goes up.
        path.quadTo(QPointF(x + step / 2, from.y() + dy * 2), QPointF(x + step, from.y()));
    }
    return path;
}

QPainterPath rotated(const QPainterPath &path, const QPointF &center, qreal degrees)
{
    // Read from right to left: move the centre to the origin, turn, move back.
    return QTransform().translate(center.x(), center.y()).rotate(degrees).translate(-center.x(), -center.y()).map(path);
}

QPainterPath mirrored(const QPainterPath &path, qreal axisX)
{
    return QTransform(-1, 0, 0, 1, 2 * axisX, 0).map(path);
}

} // namespace ShapeKit
