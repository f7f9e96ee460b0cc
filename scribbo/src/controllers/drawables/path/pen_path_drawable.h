#pragma once

#include "path_drawable.h"

namespace scribbo {

// A stroke painted with one Qt pen in one go: the round stroke and the round erasing stroke.
class PenPathDrawable : public PathDrawable
{
public:
    using PathDrawable::PathDrawable;

    void draw(QPainter &canvas, const QSizeF &size) const override;
    // With round caps and joins a stroke is the union of its segments' outlines, so the part is
    // the stroke's inside area up to anti-aliasing rounding.
    void drawPart(QPainter &canvas, const QRectF &area) const override;

protected:
    virtual QPen pen() const = 0;
    virtual QPainter::CompositionMode compositionMode() const = 0;
    bool paintsLike(const PathDrawable &other) const override;

private:
    void stroke(QPainter &canvas, const QPainterPath &path) const;
};

} // namespace scribbo
