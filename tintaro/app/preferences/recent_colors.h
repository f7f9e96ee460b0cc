#pragma once

#include "app/preferences/stored_color_list.h"

// The colours the user picked last, most recent first, kept in the preferences under
// "recent_colors" (see StoredColorList), at most six of them.
namespace RecentColors {

constexpr qsizetype capacity = 6;

// The list itself, whose changes the views showing it follow.
StoredColorList &list();
QList<QRgb> load();
// Puts color first (moving it up when it is already there), keeps the first six and stores them;
// completes with whether the preference store kept them.
QFuture<bool> add(QRgb color);

} // namespace RecentColors
