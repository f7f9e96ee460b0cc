/*
 * Collects strokes in the order they are added, which is also their stacking order, and measures
 * the space they take.
 */
#include "line_art.h"

void LineArt::addRegion(const QPainterPath &path, qreal width)
{
    m_strokes.append({path, ArtStroke::Kind::Region, width});
}

void LineArt::addLine(const QPainterPath &path, qreal width)
{
    m_strokes.append({path, ArtStroke::Kind::Line, width});
}

void LineArt::addSolid(const QPainterPath &path)
{
    m_strokes.append({path, ArtStroke::Kind::Solid, detailWidth});
}

QRectF LineArt::bounds() const
{
    QRectF united;
    for (const ArtStroke &stroke : m_strokes) {
        const qreal half = stroke.width / 2;
        // Half the pen width lies outside the path. Uniting with a null rectangle returns the
        // other one, so no strokes give a null result.
        united |= stroke.path.boundingRect().adjusted(-half, -half, half, half);
    }
    return united;
}
