#pragma once

#include <QList>
#include <QPainterPath>
#include <QSizeF>

// One stroke of a coloring picture, in the picture's design space.
struct ArtStroke
{
    enum class Kind {
        Region, // a closed area to color; it hides whatever was drawn below it
        Line,   // an open detail line on top of the regions
        Solid   // a small area filled black (pupils, noses)
    };

    QPainterPath path;
    Kind kind;
    qreal width;
};

// Line art as an ordered list of strokes in a 1080 x 1350 design space (the 4:5 page of the
// paint screen). Regions are meant to be closed so each one can be colored on its own.
class LineArt
{
public:
    static constexpr QSizeF canvasSize{1080.0, 1350.0};
    static constexpr qreal outlineWidth = 9.0;
    static constexpr qreal detailWidth = 7.0;

    void addRegion(const QPainterPath &path, qreal width = outlineWidth);
    void addLine(const QPainterPath &path, qreal width = detailWidth);
    void addSolid(const QPainterPath &path);

    const QList<ArtStroke> &strokes() const { return m_strokes; }
    QRectF bounds() const;

private:
    QList<ArtStroke> m_strokes;
};
