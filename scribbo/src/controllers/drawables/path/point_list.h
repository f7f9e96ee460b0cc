#pragma once

#include <QList>
#include <QPointF>

#include <cmath>
#include <memory>
#include <vector>

namespace scribbo {

// The immutable, ordered points of a stroke.
//
// The drawables of one growing stroke share a single append-only storage, each viewing a prefix
// of it, so extending a stroke by one point costs the same however long it is and a stroke of N
// points keeps O(N) memory alive.
class PointList
{
public:
    // Points lie on a grid of 1/steps content pixel, wherever they come from: far finer than any
    // pixel a canvas shows, and what a stored painting keeps, so a stroke reads back exactly as
    // it was drawn.
    static constexpr double steps = 256;
    static QPointF snapped(const QPointF &point)
    {
        return {std::round(point.x() * steps) / steps, std::round(point.y() * steps) / steps};
    }

    PointList() = default;
    PointList(std::initializer_list<QPointF> points);
    explicit PointList(const QList<QPointF> &points);
    // Takes points over as its storage, without copying them.
    explicit PointList(std::vector<QPointF> &&points);

    qsizetype size() const { return m_length; }
    bool isEmpty() const { return m_length == 0; }
    QPointF at(qsizetype index) const
    {
        Q_ASSERT(index >= 0 && index < m_length);
        return (*m_storage)[size_t(index)];
    }
    QPointF first() const { return at(0); }
    QPointF last() const { return at(m_length - 1); }

    PointList appended(const QPointF &point) const;
    // Whether this list continues prefix within the same storage (the same stroke, grown).
    bool continues(const PointList &prefix) const
    {
        return m_storage && m_storage == prefix.m_storage && m_length >= prefix.m_length;
    }
    QList<QPointF> toList() const;

private:
    using Storage = std::vector<QPointF>;
    PointList(std::shared_ptr<Storage> storage, qsizetype length);

    std::shared_ptr<Storage> m_storage;
    qsizetype m_length = 0;
};

} // namespace scribbo
