#include "line_art_regions.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace scribbo {

namespace {

constexpr std::uint64_t allSet = ~std::uint64_t(0);

// Bits [from, to] of one word.
std::uint64_t wordSpan(int from, int to)
{
    const std::uint64_t upTo = to >= 63 ? allSet : (std::uint64_t(1) << (to + 1)) - 1;
    return upTo & (allSet << from);
}

} // namespace

LineArtRegions::LineArtRegions(const QImage &lineArt, const QRectF &rect)
    : m_width(lineArt.width()), m_height(lineArt.height()), m_words((lineArt.width() + 63) / 64), m_rect(rect)
{
    if (lineArt.isNull() || rect.isEmpty()) {
        m_width = m_height = m_words = 0;
        return;
    }
    const QImage argb = lineArt.convertToFormat(QImage::Format_ARGB32);
    m_core.assign(std::size_t(m_words) * std::size_t(m_height), 0);
    for (int y = 0; y < m_height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        std::uint64_t *row = m_core.data() + std::size_t(y) * std::size_t(m_words);
        for (int x = 0; x < m_width; ++x) {
            if (qAlpha(line[x]) >= 128)
                row[x >> 6] |= std::uint64_t(1) << (x & 63);
        }
    }
    m_blocked = widened(m_core, gapRadius, QRect(0, 0, m_width, m_height));
}

LineArtRegions::Bits LineArtRegions::widened(const Bits &bits, int radius, const QRect &bounds) const
{
    const QRect area = bounds.adjusted(-radius, -radius, radius, radius).intersected(QRect(0, 0, m_width, m_height));
    const int firstWord = area.left() >> 6;
    const int lastWord = area.right() >> 6;
    Bits across(bits.size(), 0);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const std::uint64_t *in = bits.data() + std::size_t(y) * std::size_t(m_words);
        std::uint64_t *out = across.data() + std::size_t(y) * std::size_t(m_words);
        for (int w = firstWord; w <= lastWord; ++w) {
            const std::uint64_t before = w > 0 ? in[w - 1] : 0;
            const std::uint64_t after = w + 1 < m_words ? in[w + 1] : 0;
            std::uint64_t word = in[w];
            for (int shift = 1; shift <= radius; ++shift)
                word |= (in[w] << shift) | (before >> (64 - shift)) | (in[w] >> shift) | (after << (64 - shift));
            out[w] = word;
        }
        // Bits past the last pixel stay clear, or a fill's mask would reach beyond the picture.
        if (m_width % 64)
            out[m_words - 1] &= wordSpan(0, m_width % 64 - 1);
    }
    Bits result(bits.size(), 0);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::uint64_t *out = result.data() + std::size_t(y) * std::size_t(m_words);
        for (int from = std::max(0, y - radius); from <= std::min(m_height - 1, y + radius); ++from) {
            const std::uint64_t *in = across.data() + std::size_t(from) * std::size_t(m_words);
            for (int w = firstWord; w <= lastWord; ++w)
                out[w] |= in[w];
        }
    }
    return result;
}

bool LineArtRegions::seedNear(const QPoint &pixel, QPoint &seed) const
{
    if (test(m_core, m_words, pixel.x(), pixel.y()))
        return false;
    if (!test(m_blocked, m_words, pixel.x(), pixel.y())) {
        seed = pixel;
        return true;
    }
    // A tap beside a line or in a closed gap: the nearest pixel of a region, if one is that close.
    int best = -1;
    for (int dy = -gapRadius; dy <= gapRadius; ++dy) {
        for (int dx = -gapRadius; dx <= gapRadius; ++dx) {
            const QPoint candidate = pixel + QPoint(dx, dy);
            if (candidate.x() < 0 || candidate.y() < 0 || candidate.x() >= m_width || candidate.y() >= m_height
                || test(m_blocked, m_words, candidate.x(), candidate.y()))
                continue;
            const int distance = dx * dx + dy * dy;
            if (best < 0 || distance < best) {
                best = distance;
                seed = candidate;
            }
        }
    }
    return best >= 0;
}

// A scanline flood over the unblocked pixels, four-connected, a word at a time.
void LineArtRegions::flood(const QPoint &seed, Region &region) const
{
    Bits &filled = region.bits;
    filled.assign(m_blocked.size(), 0);
    const auto stops = [&](int y, int w) {
        const std::size_t at = std::size_t(y) * std::size_t(m_words) + std::size_t(w);
        return m_blocked[at] | filled[at];
    };
    // The first stop at or right of x in row y, or m_width.
    const auto nextStop = [&](int y, int x) {
        for (int w = x >> 6; w < m_words; ++w) {
            std::uint64_t word = stops(y, w);
            if (w == x >> 6)
                word &= allSet << (x & 63);
            if (word)
                return std::min(m_width, w * 64 + std::countr_zero(word));
        }
        return m_width;
    };
    // The last stop at or left of x in row y, or -1.
    const auto previousStop = [&](int y, int x) {
        for (int w = x >> 6; w >= 0; --w) {
            std::uint64_t word = stops(y, w);
            if (w == x >> 6)
                word &= wordSpan(0, x & 63);
            if (word)
                return w * 64 + 63 - std::countl_zero(word);
        }
        return -1;
    };
    // The first pixel at or right of x in row y that is neither blocked nor filled, or m_width.
    const auto nextOpen = [&](int y, int x) {
        for (int w = x >> 6; w < m_words; ++w) {
            std::uint64_t word = ~stops(y, w);
            if (w == x >> 6)
                word &= allSet << (x & 63);
            if (word)
                return std::min(m_width, w * 64 + std::countr_zero(word));
        }
        return m_width;
    };

    int left = seed.x(), right = seed.x(), top = seed.y(), bottom = seed.y();
    std::vector<QPoint> pending { seed };
    while (!pending.empty()) {
        const QPoint at = pending.back();
        pending.pop_back();
        const int y = at.y();
        if (test(filled, m_words, at.x(), y))
            continue;
        const int from = previousStop(y, at.x()) + 1;
        const int to = nextStop(y, at.x()) - 1;
        std::uint64_t *row = filled.data() + std::size_t(y) * std::size_t(m_words);
        for (int w = from >> 6; w <= to >> 6; ++w)
            row[w] |= wordSpan(w == from >> 6 ? from & 63 : 0, w == to >> 6 ? to & 63 : 63);
        left = std::min(left, from);
        right = std::max(right, to);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        for (const int next : { y - 1, y + 1 }) {
            if (next < 0 || next >= m_height)
                continue;
            // One seed for each open run touching the span; each grows to its full run when taken.
            for (int x = nextOpen(next, from); x <= to; x = nextOpen(next, nextStop(next, x)))
                pending.push_back({ x, next });
        }
    }
    region.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
}

bool LineArtRegions::regionAt(const QPoint &pixel, Region &region) const
{
    QPoint seed;
    if (m_width == 0 || !QRect(0, 0, m_width, m_height).contains(pixel) || !seedNear(pixel, seed))
        return false;
    flood(seed, region);
    // The region lies gapRadius + 1 pixels from the nearest bounding pixel at least: grown by as
    // much it reaches the first layer of a line's core, under which a fill shows through the
    // line's partly transparent edge, and never the layer beyond it.
    const int growth = gapRadius + 1;
    region.bits = widened(region.bits, growth, region.bounds);
    region.bounds = region.bounds.adjusted(-growth, -growth, growth, growth).intersected(QRect(0, 0, m_width, m_height));
    return true;
}

std::optional<LineArtRegions::Mask> LineArtRegions::maskAt(const QPointF &point) const
{
    if (m_width == 0 || !m_rect.contains(point))
        return std::nullopt;
    const QPointF scaled = (point - m_rect.topLeft()) * (m_width / m_rect.width());
    const QPoint pixel(std::clamp(int(scaled.x()), 0, m_width - 1), std::clamp(int(scaled.y()), 0, m_height - 1));
    Region region;
    if (!regionAt(pixel, region))
        return std::nullopt;
    // The mask starts on a byte boundary so its rows copy straight from the region's words.
    const int firstByte = region.bounds.left() / 8;
    const int lastByte = region.bounds.right() / 8;
    const QRect covered(firstByte * 8, region.bounds.top(), std::min(m_width, (lastByte + 1) * 8) - firstByte * 8,
                        region.bounds.height());
    QImage mask(covered.size(), QImage::Format_MonoLSB);
    for (int y = 0; y < covered.height(); ++y) {
        const auto *bytes = reinterpret_cast<const uchar *>(region.bits.data() + std::size_t(covered.top() + y) * std::size_t(m_words));
        memcpy(mask.scanLine(y), bytes + firstByte, size_t(lastByte - firstByte + 1));
    }
    const qreal scale = m_rect.width() / m_width;
    return Mask { std::move(mask), QRectF(m_rect.topLeft() + QPointF(covered.topLeft()) * scale, QSizeF(covered.size()) * scale) };
}

FillDrawablePtr LineArtRegions::fill(const QPointF &point, QRgb color) const
{
    std::optional<Mask> region = maskAt(point);
    if (!region)
        return nullptr;
    return std::make_shared<FillDrawable>(std::move(region->bits), region->rect, color);
}

RegionMaskPtr LineArtRegions::region(const QPointF &point) const
{
    std::optional<Mask> found = maskAt(point);
    if (!found)
        return nullptr;
    // Strokes kept to one region share its mask, so a painting stores each region once.
    std::erase_if(m_regions, [](const std::weak_ptr<const RegionMask> &known) { return known.expired(); });
    for (const std::weak_ptr<const RegionMask> &known : m_regions) {
        const RegionMaskPtr shared = known.lock();
        if (shared && shared->rect() == found->rect && shared->mask() == found->bits)
            return shared;
    }
    auto region = std::make_shared<const RegionMask>(std::move(found->bits), found->rect);
    m_regions.push_back(region);
    return region;
}

} // namespace scribbo
