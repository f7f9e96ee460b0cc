#include "image_background_drawable.h"

#include <QPainter>

namespace scribbo {

ImageBackgroundDrawable::ImageBackgroundDrawable(QImage image, bool hidden)
    : BackgroundDrawable(hidden), m_image(std::move(image))
{
}

void ImageBackgroundDrawable::draw(QPainter &canvas, const QSizeF &size) const
{
    // Width and height stretch independently: the canvas is given the picture's aspect ratio.
    const QRectF source(0, 0, m_image.width(), m_image.height());
    canvas.drawImage(QRectF(QPointF(0, 0), size), m_image, source);
}

std::shared_ptr<const ImageBackgroundDrawable> backgroundDrawable(const QImage &image)
{
    return std::make_shared<ImageBackgroundDrawable>(image);
}

} // namespace scribbo
