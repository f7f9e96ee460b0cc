#pragma once

#include <QImage>
#include <QRectF>

#include <memory>

namespace scribbo {

// One region of a line art as a one-bit mask at the line art's own resolution, cropped to the
// region, and the content rectangle the mask covers: what a stroke that stays inside the lines
// keeps to. Immutable and shared by every stroke kept to the same region.
class RegionMask
{
public:
    // mask is a QImage::Format_MonoLSB picture whose set pixels are the region.
    RegionMask(QImage mask, const QRectF &rect);

    const QImage &mask() const { return m_mask; }
    QRectF rect() const { return m_rect; }

    // Whether the mask pixel at (x, y) is set; false outside the mask.
    bool test(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_mask.width() || y >= m_mask.height())
            return false;
        return (m_mask.constScanLine(y)[x >> 3] >> (x & 7)) & 1;
    }

private:
    const QImage m_mask;
    const QRectF m_rect;
};

using RegionMaskPtr = std::shared_ptr<const RegionMask>;

} // namespace scribbo
