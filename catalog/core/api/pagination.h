#pragma once

#include <QJsonObject>
#include <QList>

// Fixed-size pages counted from 1. A page past the last one is empty.
namespace Pagination {

constexpr int pageSize = 24;

int totalPages(qsizetype count);
QJsonObject describe(int page, qsizetype count);

template<typename T>
QList<T> slice(const QList<T> &all, int page)
{
    const qsizetype first = qsizetype(page - 1) * pageSize;
    return first < all.size() ? all.mid(first, pageSize) : QList<T>();
}

} // namespace Pagination
