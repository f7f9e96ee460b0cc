#include "masked_fill_drawable.h"

#include <QPainter>

#include <cmath>
#include <stdexcept>
#include <utility>

namespace scribbo {

namespace {

bool near(qreal a, qreal b)
{
    return std::abs(a - b) < 0.01;
}

} // namespace

MaskedFillDrawable::MaskedFillDrawable(QImage mask, const QRectF &rect, QRgb shownColor, bool hidden)
    : Drawable(hidden), m_mask(std::move(mask)), m_rect(rect)
{
    if (m_mask.format() != QImage::Format_MonoLSB)
        throw std::invalid_argument("A fill's mask must be a one-bit picture.");
    // Setting a table copies the pixels of a mask shared with another fill; a live gradient builds
    // a fill at every pointer move from one mask, with one table.
    const QList<QRgb> table { qRgba(0, 0, 0, 0), shownColor };
    if (m_mask.colorTable() != table)
        m_mask.setColorTable(table);
}

void MaskedFillDrawable::draw(QPainter &canvas, const QSizeF &) const
{
    // A rectangle with no area (a damaged record) covers nothing.
    if (!(m_rect.width() > 0 && m_rect.height() > 0))
        return;
    const QImage image = painted();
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
