/*
 * Counts fixed-size pages and reports them as JSON.
 */
#include "pagination.h"

namespace Pagination {

int totalPages(qsizetype count)
{
    // Rounds up: 25 entries give 48 / 24 = 2 pages, none give 0.
    return int((count + pageSize - 1) / pageSize);
}

QJsonObject describe(int page, qsizetype count)
{
    return {
        {QStringLiteral("current_page"), page},
        {QStringLiteral("per_page"), pageSize},
        {QStringLiteral("total_count"), qint64(count)},
        {QStringLiteral("total_pages"), totalPages(count)},
    };
}

} // namespace Pagination
