#pragma once

#include "drawable.h"

#include <QImage>
#include <QRectF>
#include <QRgb>

namespace scribbo {

// A region of the line art filled with one colour. It keeps the region as a one-bit mask at the
// line art's own resolution, cropped to the region, and the content rectangle the mask covers: a
// fill costs an eighth of a byte per picture pixel it spans, whatever the canvas's size.
class FillDrawable : public Drawable
{
public:
    // mask is a QImage::Format_MonoLSB picture whose set pixels are filled; rect is where it lies
    // in content coordinates.
    FillDrawable(QImage mask, const QRectF &rect, QRgb color, bool hidden = false);

    const QImage &mask() const { return m_mask; }
    QRectF rect() const { return m_rect; }
    QRgb color() const { return m_color; }

    void draw(QPainter &canvas, const QSizeF &size) const override;

private:
    // The mask with the colour table that paints set pixels in the fill's colour.
    QImage m_mask;
    const QRectF m_rect;
    const QRgb m_color;
};

using FillDrawablePtr = std::shared_ptr<const FillDrawable>;

} // namespace scribbo
