#include "gradient_fill_drawable.h"

#include <QPainter>

namespace scribbo {

GradientFillDrawable::GradientFillDrawable(QImage mask, const QRectF &rect, const FillGradient &gradient, bool hidden)
    : MaskedFillDrawable(std::move(mask), rect, gradient.startColor, hidden), m_gradient(gradient)
{
}

QImage GradientFillDrawable::painted() const
{
    const QSize size = mask().size();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Content to mask pixels: the gradient is sampled at each mask pixel's centre.
    const QRectF area = rect();
    const QTransform toPixels = QTransform::fromTranslate(-area.left(), -area.top())
            * QTransform::fromScale(size.width() / area.width(), size.height() / area.height());
    {
        QPainter painter(&image);
        // Every pixel written, none blended: the picture starts uninitialised.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(image.rect(), m_gradient.brush(toPixels));
    }
    // Set pixels keep the gradient.
    paintMasked(image, [](QRgb *, int, int) { });
    return image;
}

} // namespace scribbo
