/*
 * Draws an object at its position and angle, with optional guide lines through that position.
 * draw() is the entry point: it lays the guides down first in the unrotated canvas, then turns the
 * canvas about the position and hands over to drawObject(), which the subclass supplies. Both
 * stages save and restore the painter, so neither leaks its pen or transform into the other. The
 * placement's scale is not applied here; it is left to drawObject().
 */
#include "object_drawable.h"

#include <QPainter>
#include <QtMath>

#include <cmath>

namespace scribbo {

namespace {

// Keeps the canvas state balanced even when drawing the object fails.
class SavedState
{
public:
    explicit SavedState(QPainter &canvas) : m_canvas(canvas) { m_canvas.save(); }
    ~SavedState() { m_canvas.restore(); }
    SavedState(const SavedState &) = delete;
    SavedState &operator=(const SavedState &) = delete;

private:
    QPainter &m_canvas;
};

} // namespace

QString toString(ObjectDrawableAssist assist)
{
    switch (assist) {
    case ObjectDrawableAssist::horizontal:
        return QStringLiteral("ObjectDrawableAssist.horizontal");
    case ObjectDrawableAssist::vertical:
        return QStringLiteral("ObjectDrawableAssist.vertical");
    case ObjectDrawableAssist::rotation:
        return QStringLiteral("ObjectDrawableAssist.rotation");
    }
    // Reached only by a value outside the enumerators, which gives a null string.
    return {};
}

ObjectDrawable::ObjectDrawable(Placement placement, QSet<ObjectDrawableAssist> assists,
                               QHash<ObjectDrawableAssist, QPen> assistPaints, bool locked, bool hidden)
    : Drawable(hidden),
      m_placement(placement),
      m_assists(std::move(assists)),
      m_assistPaints(std::move(assistPaints)),
      m_locked(locked)
{
}

const QPen &ObjectDrawable::defaultAssistPaint()
{
    static const QPen paint(QColor::fromRgba(0xFF2196F3), 1.5);
    return paint;
}

const QPen &ObjectDrawable::defaultRotationAssistPaint()
{
    static const QPen paint(QColor::fromRgba(0xFFE91E63), 1.5);
    return paint;
}

QPen ObjectDrawable::assistPaint(ObjectDrawableAssist assist, const QPen &fallback) const
{
    // Returned by value, because the fallback may be the caller's temporary.
    return m_assistPaints.value(assist, fallback);
}

void ObjectDrawable::draw(QPainter &canvas, const QSizeF &size) const
{
    drawAssists(canvas, size);
    const SavedState saved(canvas);
    canvas.translate(position());
    canvas.rotate(qRadiansToDegrees(rotationAngle()));
    // Moving back after the turn leaves position() where it was, so drawObject() can keep using
    // content coordinates.
    canvas.translate(-position());
    drawObject(canvas, size);
}

void ObjectDrawable::drawAssists(QPainter &canvas, const QSizeF &size) const
{
    const SavedState saved(canvas);
    if (m_assists.contains(ObjectDrawableAssist::rotation)) {
        // rotationAngle() is in radians, as std::tan expects; only draw() needs degrees, for
        // QPainter.
        const QList<QPointF> ends = _calculateBoxIntersections(std::tan(rotationAngle()), size);
        if (ends.size() == 2) {
            canvas.setPen(assistPaint(ObjectDrawableAssist::rotation, defaultRotationAssistPaint()));
            canvas.drawLine(ends.at(0), ends.at(1));
        }
    }
    if (m_assists.contains(ObjectDrawableAssist::horizontal)) {
        canvas.setPen(assistPaint(ObjectDrawableAssist::horizontal, defaultAssistPaint()));
        canvas.drawLine(QPointF(0, position().y()), QPointF(size.width(), position().y()));
    }
    if (m_assists.contains(ObjectDrawableAssist::vertical)) {
        canvas.setPen(assistPaint(ObjectDrawableAssist::vertical, defaultAssistPaint()));
        canvas.drawLine(QPointF(position().x(), 0), QPointF(position().x(), size.height()));
    }
}

QList<QPointF> ObjectDrawable::_calculateBoxIntersections(double slope, const QSizeF &size) const
{
    const double px = position().x();
    const double py = position().y();
    const double w = size.width();
    const double h = size.height();
    // Slope 0 makes the divisions below infinite, or NaN when py is 0 as well; neither passes, so
    // a level line meets only the left and right edges.
    const auto within = [](double value, double limit) {
        return !std::isnan(value) && value >= 0 && value <= limit;
    };

    // For example, position (50, 40), slope 0.5 and a 100 by 100 box give top -30 and bottom 170,
    // both rejected, then left 15 and right 65, so the line runs from (0, 15) to (100, 65).
    QList<QPointF> points;
    const double top = px - py / slope;
    if (within(top, w))
        points.append(QPointF(top, 0));
    const double bottom = (h - py) / slope + px;
    if (within(bottom, w))
        points.append(QPointF(bottom, h));
    const double left = py - slope * px;
    if (within(left, h))
        points.append(QPointF(0, left));
    const double right = slope * (w - px) + py;
    if (within(right, h))
        points.append(QPointF(w, right));
    return points;
}

} // namespace scribbo
