/*
 * Rounds points to the grid as they enter a storage, and extends a list in place or on a copy.
 * Points are only ever added behind the end of a shared storage, so shorter lists on it keep the
 * contents they had.
 */
#include "point_list.h"

#include <utility>

namespace scribbo {

PointList::PointList(std::shared_ptr<Storage> storage, qsizetype length)
    : m_storage(std::move(storage)), m_length(length)
{
}

PointList::PointList(std::initializer_list<QPointF> points)
    : PointList(QList<QPointF>(points))
{
}

PointList::PointList(const QList<QPointF> &points)
    : m_storage(std::make_shared<Storage>()), m_length(points.size())
{
    m_storage->reserve(size_t(points.size()));
    for (const QPointF &point : points)
        m_storage->push_back(snapped(point));
}

PointList::PointList(std::vector<QPointF> &&points)
    : m_storage(std::make_shared<Storage>(std::move(points))), m_length(qsizetype(m_storage->size()))
{
    for (QPointF &point : *m_storage)
        point = snapped(point);
}

PointList PointList::appended(const QPointF &point) const
{
    // Growing in place needs this list to end where the storage ends. With lists of 3 and 4 points
    // on a storage of 4, the longer one pushes a fifth, while the shorter copies its 3 and adds
    // there.
    if (m_storage && qsizetype(m_storage->size()) == m_length) {
        m_storage->push_back(snapped(point));
        return PointList(m_storage, m_length + 1);
    }
    // Another list already grew this storage past our end: branch off with a copy.
    auto storage = std::make_shared<Storage>();
    storage->reserve(size_t(m_length) + 1);
    if (m_storage)
        storage->assign(m_storage->cbegin(), m_storage->cbegin() + m_length);
    storage->push_back(snapped(point));
    return PointList(storage, m_length + 1);
}

QList<QPointF> PointList::toList() const
{
    if (!m_storage)
        return {};
    return QList<QPointF>(m_storage->cbegin(), m_storage->cbegin() + m_length);
}

} // namespace scribbo
