#include "fill_drawable.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace scribbo {

namespace {

// The mask in its colour, premultiplied, transparent elsewhere. Done here rather than by Qt's
// conversion of indexed pictures, which hands large pictures to worker threads: on a busy machine
// a fill would then wait for them before it shows.
QImage colored(const QImage &mask, QRgb color)
{
    const QRgb premultiplied = qPremultiply(color);
    const int width = mask.width();
    const int height = mask.height();
    QImage image(mask.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        const uchar *bits = mask.constScanLine(y);
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        int x = 0;
        // Whole bytes first: most of a region's bytes are all set or all clear.
        for (; x + 8 <= width; x += 8) {
            const uchar byte = bits[x >> 3];
            if (byte == 0xFF || byte == 0) {
                std::fill_n(line + x, 8, byte ? premultiplied : 0);
                continue;
            }
            for (int bit = 0; bit < 8; ++bit)
                line[x + bit] = (byte >> bit) & 1 ? premultiplied : 0;
        }
        for (; x < width; ++x)
            line[x] = (bits[x >> 3] >> (x & 7)) & 1 ? premultiplied : 0;
    }
    return image;
}

bool near(qreal a, qreal b)
{
    return std::abs(a - b) < 0.01;
}

} // namespace

FillDrawable::FillDrawable(QImage mask, const QRectF &rect, QRgb color, bool hidden)
    : Drawable(hidden), m_mask(std::move(mask)), m_rect(rect), m_color(color)
{
    if (m_mask.format() != QImage::Format_MonoLSB)
        throw std::invalid_argument("A fill's mask must be a one-bit picture.");
    m_mask.setColorTable({ qRgba(0, 0, 0, 0), m_color });
}

void FillDrawable::draw(QPainter &canvas, const QSizeF &) const
{
    const QImage image = colored(m_mask, m_color);
    canvas.save();
    canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QTransform transform = canvas.worldTransform();
    const QRectF target = transform.mapRect(m_rect);
    if (canvas.device()->devicePixelRatio() == 1 && transform.type() <= QTransform::TxScale
        && near(target.width(), image.width()) && near(target.height(), image.height())
        && near(target.left(), std::round(target.left())) && near(target.top(), std::round(target.top()))) {
        // Shown at the line art's own resolution, as captures at the picture's size show it:
        // pixel for pixel, with no scaling pass.
        canvas.resetTransform();
        canvas.drawImage(QPointF(std::round(target.left()), std::round(target.top())), image);
    } else {
        // Smooth scaling softens the mask's edges where they do not lie under a line (a closed gap).
        canvas.setRenderHint(QPainter::SmoothPixmapTransform);
        canvas.drawImage(m_rect, image);
    }
    canvas.restore();
}

} // namespace scribbo
