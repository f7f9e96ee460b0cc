/*
 * Rasterises a stroke into per-pixel arrays, one segment at a time, and turns them into coverage
 * on request. The depth decides which segment a pixel keeps, and the distance inside the edge and
 * the opacity are those of that same segment. Segments may be added in sequence and levelAt then
 * reads the combined result.
 */
#include "stroke_coverage.h"

#include "brush_profile.h"

#include <algorithm>
#include <cmath>

namespace scribbo {

StrokeCoverage::StrokeCoverage(QSize size)
    : m_width(size.width()),
      m_height(size.height()),
      m_depth(std::size_t(size.width()) * std::size_t(size.height()), outside),
      m_inside(m_depth.size(), 0),
      m_opacity(m_depth.size(), 0)
{
}

void StrokeCoverage::addSegment(QPointF a, QPointF b, float radiusA, float radiusB, float opacityA, float opacityB)
{
    // No radius ever reaches zero, so depths stay finite.
    radiusA = std::max(radiusA, 0.01f);
    radiusB = std::max(radiusB, 0.01f);
    // Half a pixel beyond the edge, where anti-aliasing still covers a little.
    const float reach = std::max(radiusA, radiusB) + 0.5f;
    // The box is clipped to the block, so a segment wholly outside it leaves an empty range and
    // touches no pixel.
    const int left = std::max(0, int(std::floor(std::min(a.x(), b.x()) - reach)));
    const int right = std::min(m_width - 1, int(std::ceil(std::max(a.x(), b.x()) + reach)));
    const int top = std::max(0, int(std::floor(std::min(a.y(), b.y()) - reach)));
    const int bottom = std::min(m_height - 1, int(std::ceil(std::max(a.y(), b.y()) + reach)));
    const float ax = float(a.x());
    const float ay = float(a.y());
    const float vx = float(b.x() - a.x());
    const float vy = float(b.y() - a.y());
    // Zero when a and b coincide: t then stays 0 and the segment is a disc of radiusA and
    // opacityA.
    const float length2 = vx * vx + vy * vy;
    for (int y = top; y <= bottom; ++y) {
        const float py = float(y) + 0.5f - ay;
        const std::size_t row = index(0, y);
        for (int x = left; x <= right; ++x) {
            const float px = float(x) + 0.5f - ax;
            // The nearest point of the spine, as a share t of the way from a to b.
            const float t = length2 > 0 ? std::clamp((px * vx + py * vy) / length2, 0.0f, 1.0f) : 0.0f;
            const float dx = px - t * vx;
            const float dy = py - t * vy;
            const float distance = std::sqrt(dx * dx + dy * dy);
            const float radius = radiusA + (radiusB - radiusA) * t;
            if (distance >= radius + 0.5f)
                continue;
            // From (0, 0) to (10, 0) with radii 2 to 4, the pixel (5, 1) has its centre at (5.5,
            // 1.5): t is 0.55, the radius 3.1, the depth about 0.48 and the distance inside 1.6.
            const float depth = distance / radius;
            float &kept = m_depth[row + std::size_t(x)];
            if (depth < kept) {
                kept = depth;
                m_inside[row + std::size_t(x)] = radius - distance;
                m_opacity[row + std::size_t(x)] = opacityA + (opacityB - opacityA) * t;
            }
        }
    }
}

float StrokeCoverage::levelAt(int x, int y, const BrushProfile &profile) const
{
    const std::size_t at = index(x, y);
    const float depth = m_depth[at];
    if (depth >= outside)
        return 0;
    // Coverage ramps over one pixel across the edge: 1 from half a pixel inside, 0.5 on the edge,
    // 0 half a pixel outside. Depth passes 1 in that outer half, so it is capped before the
    // profile is asked.
    const float edge = std::clamp(m_inside[at] + 0.5f, 0.0f, 1.0f);
    return float(profile.levelAt(std::min(depth, 1.0f))) * m_opacity[at] * edge;
}

} // namespace scribbo
