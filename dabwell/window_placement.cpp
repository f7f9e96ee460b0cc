/*
 * Keeps a window's geometry in an INI file, as the byte array the widget itself produces, and puts
 * it back on a later run. A restore that succeeds goes on to the fitting step, which measures the
 * window with its frame against the usable area of one screen and changes it only where it sticks
 * out. When the stored bytes are absent or rejected, the restore ends before any fitting.
 */
#include "window_placement.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>

namespace WindowPlacement {
namespace {
const QString geometryKey = QStringLiteral("geometry");
} // namespace

QString defaultFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(QStringLiteral("window.ini"));
}

bool restore(QWidget &window, const QString &file)
{
    const QSettings stored(file, QSettings::IniFormat);
    if (!window.restoreGeometry(stored.value(geometryKey).toByteArray()))
        return false;
    fitToScreen(window);
    return true;
}

void fitToScreen(QWidget &window)
{
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QScreen *screen = QGuiApplication::screenAt(window.geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame, once the window system has put one around the window, fits too.
    const QRect inside = window.geometry();
    const QRect outside = window.frameGeometry();
    const QMargins frame(inside.left() - outside.left(), inside.top() - outside.top(), outside.right() - inside.right(),
                         outside.bottom() - inside.bottom());
    const QRect room = screen->availableGeometry().marginsRemoved(frame);
    QRect placed = inside;
    // Shrinking comes first because std::clamp needs an upper bound no lower than its lower one.
    // In a room 1280 wide starting at 0, a window 800 wide at 1000 gets the upper bound 480 and
    // moves there.
    placed.setSize(placed.size().boundedTo(room.size()));
    placed.moveLeft(std::clamp(placed.left(), room.left(), room.left() + room.width() - placed.width()));
    placed.moveTop(std::clamp(placed.top(), room.top(), room.top() + room.height() - placed.height()));
    if (placed != inside)
        window.setGeometry(placed);
}

void save(const QWidget &window, const QString &file)
{
    QSettings stored(file, QSettings::IniFormat);
    stored.setValue(geometryKey, window.saveGeometry());
}
} // namespace WindowPlacement
