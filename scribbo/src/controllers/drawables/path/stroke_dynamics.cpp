/*
 * Turns pen factors into bytes and extends their lists, sharing a storage while a list still ends
 * where the storage does and copying its prefix otherwise.
 */
#include "stroke_dynamics.h"

#include <algorithm>
#include <cmath>

namespace scribbo {

// Clamping comes before the cast, so a byte cannot wrap: a width factor of 1.5 gives 192, while
// 2.0 gives 256 and is kept as 255.
StrokeDynamics::Point StrokeDynamics::quantised(qreal widthFactor, qreal opacityFactor)
{
    const auto byte = [](qreal value, qreal steps) {
        return std::uint8_t(std::clamp(std::lround(value * steps), 0L, 255L));
    };
    return { byte(widthFactor, 128), byte(opacityFactor, 255) };
}

StrokeDynamics::StrokeDynamics(std::vector<Point> &&points)
    : m_storage(std::make_shared<Storage>(std::move(points))), m_length(qsizetype(m_storage->size()))
{
}

StrokeDynamics StrokeDynamics::appended(Point point) const
{
    if (m_storage && qsizetype(m_storage->size()) == m_length) {
        m_storage->push_back(point);
        return StrokeDynamics(m_storage, m_length + 1);
    }
    // Another list already grew this storage past our end: branch off with a copy.
    auto storage = std::make_shared<Storage>();
    storage->reserve(size_t(m_length) + 1);
    if (m_storage)
        storage->assign(m_storage->cbegin(), m_storage->cbegin() + m_length);
    storage->push_back(point);
    return StrokeDynamics(storage, m_length + 1);
}

// Copies just this list's prefix, leaving out points that longer lists added to the same storage.
StrokeDynamics StrokeDynamics::detached() const
{
    if (!m_storage)
        return {};
    return StrokeDynamics(std::vector<Point>(m_storage->cbegin(), m_storage->cbegin() + m_length));
}

} // namespace scribbo
