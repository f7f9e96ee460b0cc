/*
 * Refuses, by throwing, a mask whose bits could not be read one per pixel or that covers no area.
 */
#include "region_mask.h"

#include <stdexcept>
#include <utility>

namespace scribbo {

RegionMask::RegionMask(QImage mask, const QRectF &rect) : m_mask(std::move(mask)), m_rect(rect)
{
    if (m_mask.format() != QImage::Format_MonoLSB || m_mask.isNull())
        throw std::invalid_argument("A region's mask must be a one-bit picture.");
    // The negated test refuses NaN sizes too.
    if (!(m_rect.width() > 0 && m_rect.height() > 0))
        throw std::invalid_argument("A region's mask must cover some area.");
}

} // namespace scribbo
