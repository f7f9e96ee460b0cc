#pragma once

#include "../drawables/fill_drawable.h"
#include "region_mask.h"

#include <QImage>
#include <QPoint>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace scribbo {

// The regions of a line art, for the fill tool. The line art lies over the painting, so paint
// shows only where the line art is clear: a pixel at least half opaque (a line's core, or on a
// reopened draft a colour painted earlier) bounds a region. Bounding pixels are widened by
// gapRadius before a region is sought, so a gap of up to twice that in a line does not let a fill
// leak out; the region found is then grown back over the faint anti-aliased pixels up to and
// including the line core's outermost layer, and never across the line.
class LineArtRegions
{
public:
    static constexpr int gapRadius = 2;

    // lineArt is shown over rect, in content coordinates.
    LineArtRegions(const QImage &lineArt, const QRectF &rect);

    QSize size() const { return { m_width, m_height }; }
    QRectF rect() const { return m_rect; }

    // The region under a point as a fill covers it: a QImage::Format_MonoLSB picture at the line
    // art's resolution, cropped to the region, and where it lies in content coordinates.
    struct Mask
    {
        QImage bits;
        QRectF rect;
    };

    // The region under point (content coordinates), or none when point lies on a line, outside
    // the line art, or in a space too narrow to be a region.
    std::optional<Mask> maskAt(const QPointF &point) const;
    // The fill of the region under point in color, or null where maskAt finds none.
    FillDrawablePtr fill(const QPointF &point, QRgb color) const;
    // The region a fill at point would cover, for a stroke to keep to; null where fill is null.
    // Asked twice for one region, it gives the same mask while a stroke still holds it. For the UI
    // thread only: it keeps the masks it handed out.
    RegionMaskPtr region(const QPointF &point) const;

private:
    using Bits = std::vector<std::uint64_t>;

    struct Region
    {
        Bits bits;
        QRect bounds;
    };

    bool regionAt(const QPoint &pixel, Region &region) const;
    bool seedNear(const QPoint &pixel, QPoint &seed) const;
    void flood(const QPoint &seed, Region &region) const;
    // bits widened by radius pixels in every direction (a square), within rows and words spanned
    // by bounds grown by radius.
    Bits widened(const Bits &bits, int radius, const QRect &bounds) const;
    static bool test(const Bits &bits, int words, int x, int y)
    {
        return (bits[std::size_t(y) * std::size_t(words) + std::size_t(x >> 6)] >> (x & 63)) & 1;
    }

    int m_width = 0;
    int m_height = 0;
    // 64-bit words per row; bit x % 64 of word x / 64 is pixel x.
    int m_words = 0;
    QRectF m_rect;
    Bits m_core;
    Bits m_blocked;
    // The regions handed out that strokes still hold.
    mutable std::vector<std::weak_ptr<const RegionMask>> m_regions;
};

} // namespace scribbo
