#pragma once

#include <QIcon>

// The application's icon, drawn once and rendered at each size desktops ask for. The window, the
// about box and the installed desktop entry all show it.
namespace AppIcon {
QIcon icon();
} // namespace AppIcon
