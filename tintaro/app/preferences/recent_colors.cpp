/*
 * Keeps one process-wide StoredColorList, built on the first call to list(), and forwards load and
 * add to it.
 */
#include "app/preferences/recent_colors.h"

namespace RecentColors {

StoredColorList &list()
{
    static StoredColorList colors(QStringLiteral("recent_colors"), capacity, QStringLiteral("RecentColors"));
    return colors;
}

QList<QRgb> load()
{
    return list().load();
}

QFuture<bool> add(QRgb color)
{
    return list().add(color);
}

} // namespace RecentColors
