/*
 * Hands every caller the same stored colour list, built on first use.
 */
#include "app/modules/color/palette/my_colors.h"

namespace MyColors {

StoredColorList &list()
{
    static StoredColorList colors(QStringLiteral("my_colors"), capacity, QStringLiteral("MyColors"));
    return colors;
}

} // namespace MyColors
