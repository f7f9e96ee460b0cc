#pragma once

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

namespace scribbo {

// How a pen held each point of a stroke, as the stroke's width and opacity there relative to the
// brush's own: what a tablet's pressure and tilt make of the brush. Empty for a mouse or finger,
// which paint at the brush's defaults everywhere.
//
// The factors are kept as the bytes a stored painting keeps (width in 1/128, opacity in 1/255),
// so a stroke reads back exactly as it was drawn. Like PointList, the lists of one growing stroke
// share a single append-only storage.
class StrokeDynamics
{
public:
    struct Point
    {
        std::uint8_t width = 128;
        std::uint8_t opacity = 255;
        qreal widthFactor() const { return width / 128.0; }
        qreal opacityFactor() const { return opacity / 255.0; }
        bool operator==(const Point &other) const = default;
    };

    // The stored form of factors: width 0 to 2, opacity 0 to 1, each clamped.
    static Point quantised(qreal widthFactor, qreal opacityFactor);

    StrokeDynamics() = default;
    explicit StrokeDynamics(std::vector<Point> &&points);

    qsizetype size() const { return m_length; }
    bool isEmpty() const { return m_length == 0; }
    // The factors at point index; the defaults when there are none.
    Point at(qsizetype index) const { return index < m_length ? (*m_storage)[size_t(index)] : Point(); }

    StrokeDynamics appended(Point point) const;
    // A copy that shares no storage.
    StrokeDynamics detached() const;

private:
    using Storage = std::vector<Point>;
    StrokeDynamics(std::shared_ptr<Storage> storage, qsizetype length) : m_storage(std::move(storage)), m_length(length) { }

    std::shared_ptr<Storage> m_storage;
    qsizetype m_length = 0;
};

} // namespace scribbo
