/*
 * An application-wide event filter picks out the mouse events of one platform window and swallows
 * chosen clicks whole. Each release records its time and place; the next press is compared with
 * them and with the widget pressed before, and its verdict holds until the release.
 */
#include "framework/widgets/stray_click_guard.h"

#include <QGuiApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

#include <utility>

StrayClickGuard::StrayClickGuard(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    // Mouse input reaches the window's widgets through its platform window, which the application
    // sees first.
    qApp->installEventFilter(this);
}

StrayClickGuard::~StrayClickGuard()
{
    qApp->removeEventFilter(this);
}

bool StrayClickGuard::completesADoubleClick(ulong timestamp, const QPointF &position) const
{
    const QStyleHints *hints = QGuiApplication::styleHints();
    return m_clickedBefore && timestamp - m_releaseTime < ulong(hints->mouseDoubleClickInterval())
        && QLineF(position, m_releasePosition).length() <= hints->mouseDoubleClickDistance();
}

bool StrayClickGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_window || !watched->isWindowType() || watched != m_window->windowHandle())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        QWidget *target = m_window->childAt(press->position().toPoint());
        // A widget destroyed since the first press leaves m_pressed null, so a new widget under
        // the pointer still differs from it; the same widget keeps its real double clicks.
        m_dropping = completesADoubleClick(press->timestamp(), press->position()) && target != m_pressed;
        if (!m_dropping)
            m_pressed = target;
        return m_dropping;
    }
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // The rest of a click shares its press's verdict, so a widget does not get half a click.
        return m_dropping;
    case QEvent::MouseButtonRelease: {
        const auto *release = static_cast<QMouseEvent *>(event);
        const bool dropped = std::exchange(m_dropping, false);
        // A dropped click starts no double click of its own.
        m_clickedBefore = !dropped;
        m_releaseTime = release->timestamp();
        m_releasePosition = release->position();
        return dropped;
    }
    default:
        return false;
    }
}
