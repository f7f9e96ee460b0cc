#pragma once

#include "drawable.h"

#include <QHash>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QSet>
#include <QString>

namespace scribbo {

enum class ObjectDrawableAssist { horizontal, vertical, rotation };

inline size_t qHash(ObjectDrawableAssist assist, size_t seed = 0)
{
    return ::qHash(int(assist), seed);
}

// "ObjectDrawableAssist." followed by the value's name.
QString toString(ObjectDrawableAssist assist);

// A positioned, scaled and rotated object with optional layout assist lines.
class ObjectDrawable : public Drawable
{
public:
    struct Placement
    {
        QPointF position;
        double scale = 1.0;
        double rotationAngle = 0.0; // radians
    };

    ObjectDrawable(Placement placement, QSet<ObjectDrawableAssist> assists,
                   QHash<ObjectDrawableAssist, QPen> assistPaints, bool locked, bool hidden = false);

    QPointF position() const { return m_placement.position; }
    double scale() const { return m_placement.scale; }
    double rotationAngle() const { return m_placement.rotationAngle; }
    const QSet<ObjectDrawableAssist> &assists() const { return m_assists; }
    const QHash<ObjectDrawableAssist, QPen> &assistPaints() const { return m_assistPaints; }
    bool locked() const { return m_locked; }

    // Assist lines unrotated, then the object rotated about its position.
    void draw(QPainter &canvas, const QSizeF &size) const override;
    void drawAssists(QPainter &canvas, const QSizeF &size) const;
    virtual void drawObject(QPainter &canvas, const QSizeF &size) const = 0;

    // Where the line through position with the given slope crosses the border of the box
    // from (0, 0) to size: top, bottom, left and right edge candidates, in that order.
    QList<QPointF> _calculateBoxIntersections(double slope, const QSizeF &size) const;

    static const QPen &defaultAssistPaint();
    static const QPen &defaultRotationAssistPaint();

private:
    QPen assistPaint(ObjectDrawableAssist assist, const QPen &fallback) const;

    const Placement m_placement;
    const QSet<ObjectDrawableAssist> m_assists;
    const QHash<ObjectDrawableAssist, QPen> m_assistPaints;
    const bool m_locked;
};

using ObjectDrawablePtr = std::shared_ptr<const ObjectDrawable>;

} // namespace scribbo
