/*
 * Scales a whole picture into its own rectangle, whatever the size of the painted area.
 */
#include "image_drawable.h"

#include <QPainter>

namespace scribbo {

ImageDrawable::ImageDrawable(const QImage &image, const QRectF &rect, QByteArray png, bool hidden)
    : Drawable(hidden)
    , m_image(image.convertToFormat(QImage::Format_ARGB32_Premultiplied))
    , m_rect(rect)
    , m_png(std::move(png))
{
}

void ImageDrawable::draw(QPainter &canvas, const QSizeF &) const
{
    // Saved and restored so that the smoothing hint does not carry over to drawables painted next.
    canvas.save();
    canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    canvas.drawImage(m_rect, m_image);
    canvas.restore();
}

} // namespace scribbo
