#pragma once

#include "drawable.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>

namespace scribbo {

// A picture painted in the layer like a stroke, over a rectangle of the content: new paint goes
// over it and an erasing stroke clears it. A coloring kept only as a flattened picture comes back
// as one, so that it can be colored further.
class ImageDrawable : public Drawable
{
public:
    // image is converted to premultiplied ARGB32 once, here, rather than at every paint. png,
    // when given, is image encoded as PNG, which a stored painting then keeps without encoding
    // the picture again.
    ImageDrawable(const QImage &image, const QRectF &rect, QByteArray png = {}, bool hidden = false);

    const QImage &image() const { return m_image; }
    QRectF rect() const { return m_rect; }
    const QByteArray &png() const { return m_png; }

    void draw(QPainter &canvas, const QSizeF &size) const override;

private:
    const QImage m_image;
    const QRectF m_rect;
    const QByteArray m_png;
};

} // namespace scribbo
