#pragma once

#include "drawable.h"

#include <QImage>
#include <QRectF>
#include <QRgb>

#include <algorithm>

namespace scribbo {

// A region of the line art filled with paint. It keeps the region as a one-bit mask at the line
// art's own resolution, cropped to the region, and the content rectangle the mask covers: a fill
// costs an eighth of a byte per picture pixel it spans, whatever the canvas's size. What paint
// covers the set pixels is each kind's own; where and how the mask lands on the canvas is shared.
class MaskedFillDrawable : public Drawable
{
public:
    const QImage &mask() const { return m_mask; }
    QRectF rect() const { return m_rect; }

    void draw(QPainter &canvas, const QSizeF &size) const final;

protected:
    // mask is a QImage::Format_MonoLSB picture whose set pixels are filled; rect is where it lies
    // in content coordinates. The mask's colour table shows its set pixels in shownColor.
    MaskedFillDrawable(QImage mask, const QRectF &rect, QRgb shownColor, bool hidden);

    // The set pixels in their paint, premultiplied, and the others transparent, at the mask's size.
    virtual QImage painted() const = 0;
    // Goes through image (premultiplied, the mask's size) once: pixels where the mask is clear
    // become transparent, and paintSet(line, from, count) paints each run of set pixels of a line.
    template<class PaintSet>
    void paintMasked(QImage &image, PaintSet paintSet) const;

private:
    QImage m_mask;
    const QRectF m_rect;
};

template<class PaintSet>
void MaskedFillDrawable::paintMasked(QImage &image, PaintSet paintSet) const
{
    const int width = m_mask.width();
    const int height = m_mask.height();
    for (int y = 0; y < height; ++y) {
        const uchar *bits = m_mask.constScanLine(y);
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        int x = 0;
        // Whole bytes first: most of a region's bytes are all set or all clear.
        for (; x + 8 <= width; x += 8) {
            const uchar byte = bits[x >> 3];
            if (byte == 0xFF) {
                paintSet(line, x, 8);
            } else if (byte == 0) {
                std::fill_n(line + x, 8, 0);
            } else {
                for (int bit = 0; bit < 8; ++bit) {
                    if ((byte >> bit) & 1)
                        paintSet(line, x + bit, 1);
                    else
                        line[x + bit] = 0;
                }
            }
        }
        for (; x < width; ++x) {
            if ((bits[x >> 3] >> (x & 7)) & 1)
                paintSet(line, x, 1);
            else
                line[x] = 0;
        }
    }
}

} // namespace scribbo
