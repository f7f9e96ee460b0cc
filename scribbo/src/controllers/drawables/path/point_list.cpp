#include "point_list.h"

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
    : m_storage(std::make_shared<Storage>(points.cbegin(), points.cend())), m_length(points.size())
{
}

QPointF PointList::at(qsizetype index) const
{
    Q_ASSERT(index >= 0 && index < m_length);
    return (*m_storage)[size_t(index)];
}

PointList PointList::appended(const QPointF &point) const
{
    if (m_storage && qsizetype(m_storage->size()) == m_length) {
        m_storage->push_back(point);
        return PointList(m_storage, m_length + 1);
    }
    // Another list already grew this storage past our end: branch off with a copy.
    auto storage = std::make_shared<Storage>();
    storage->reserve(size_t(m_length) + 1);
    if (m_storage)
        storage->assign(m_storage->cbegin(), m_storage->cbegin() + m_length);
    storage->push_back(point);
    return PointList(storage, m_length + 1);
}

QList<QPointF> PointList::toList() const
{
    if (!m_storage)
        return {};
    return QList<QPointF>(m_storage->cbegin(), m_storage->cbegin() + m_length);
}

} // namespace scribbo
