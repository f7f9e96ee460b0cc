#pragma once

#include <QFuture>
#include <QList>
#include <QRgb>

// The colours the user picked last, most recent first, kept in the preferences under
// "recent_colors" as "#AARRGGBB" texts joined by commas. A stored text that is not such a colour
// is left out (with a log line), so a damaged entry never stops the picker.
namespace RecentColors {

constexpr qsizetype capacity = 6;

QList<QRgb> load();
// Puts color first (moving it up when it is already there), keeps the first six and stores them;
// completes with whether the preference store kept them.
QFuture<bool> add(QRgb color);

} // namespace RecentColors
