#include "fill_drawable.h"

#include <algorithm>

namespace scribbo {

FillDrawable::FillDrawable(QImage mask, const QRectF &rect, QRgb color, bool hidden)
    : MaskedFillDrawable(std::move(mask), rect, color, hidden), m_color(color)
{
}

// In one pass over the pixels. Done here rather than by Qt's conversion of indexed pictures, which
// hands large pictures to worker threads: on a busy machine a fill would then wait for them.
QImage FillDrawable::painted() const
{
    const QRgb premultiplied = qPremultiply(m_color);
    QImage image(mask().size(), QImage::Format_ARGB32_Premultiplied);
    paintMasked(image, [premultiplied](QRgb *line, int from, int count) { std::fill_n(line + from, count, premultiplied); });
    return image;
}

} // namespace scribbo
