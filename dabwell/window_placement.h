#pragma once

#include <QString>

class QWidget;

// Where the window was when it last closed (size, position, maximised or full screen), kept in the
// user's configuration from one run to the next and brought back within the screens there are now:
// a window that would no longer fit (a smaller screen, one unplugged) is made to.
namespace WindowPlacement {
// window.ini beside the preferences.
QString defaultFilePath();
// False, and nothing changed, when nothing usable is stored.
bool restore(QWidget &window, const QString &file = defaultFilePath());
void save(const QWidget &window, const QString &file = defaultFilePath());
// Moves and shrinks a window that is not maximised or full screen into the available area of the
// screen it is mostly on, or of the primary screen when it is on none.
void fitToScreen(QWidget &window);
} // namespace WindowPlacement
