#pragma once

#include <QPointF>
#include <QSize>

#include <vector>

namespace scribbo {

struct BrushProfile;

// How much of a stroke covers each pixel of a block of device pixels. The stroke is the union of
// its segments, each a capsule whose radius and opacity go linearly from one end to the other.
// Every pixel keeps the segment it lies deepest in (least distance from the spine for the radius
// there), so a stroke crossing itself never covers a pixel twice, and a pixel's value depends
// only on the segments that reach it: any part of a stroke covers its pixels as the whole does.
class StrokeCoverage
{
public:
    explicit StrokeCoverage(QSize size);

    // A segment from a to b, in pixels of the block.
    void addSegment(QPointF a, QPointF b, float radiusA, float radiusB, float opacityA, float opacityB);

    // The coverage (0 to 1) of the pixel at x, y, shaped across the stroke by profile, its edge
    // anti-aliased.
    float levelAt(int x, int y, const BrushProfile &profile) const;
    bool isCovered(int x, int y) const { return m_depth[index(x, y)] < outside; }

private:
    static constexpr float outside = 1e30f;
    std::size_t index(int x, int y) const { return std::size_t(y) * std::size_t(m_width) + std::size_t(x); }

    int m_width;
    int m_height;
    // Distance from the spine over the radius there; outside beyond the edge's anti-aliasing.
    std::vector<float> m_depth;
    // Radius minus distance, in pixels: how far inside the edge.
    std::vector<float> m_inside;
    std::vector<float> m_opacity;
};

} // namespace scribbo
