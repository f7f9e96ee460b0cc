/*
 * Folds the watched window's visibility and Qt's application state into one background flag. Both
 * sources end in follow(), which compares the flag with a fresh reading and announces only a
 * difference, so repeated events stay silent. Inactive is announced without touching the flag, and
 * detached when the application is about to quit.
 */
#include "framework/widgets/app_lifecycle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

AppLifecycle::AppLifecycle()
    : m_applicationState(QGuiApplication::applicationState())
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &AppLifecycle::applicationStateChanged);
    connect(qGuiApp, &QCoreApplication::aboutToQuit, this, [this] { emit changed(State::detached); });
}

void AppLifecycle::watch(QWidget *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
    // Where it starts is no change.
    m_background = backgroundNow();
}

bool AppLifecycle::backgroundNow() const
{
    // Having no window counts as being away, which agrees with m_background starting as true.
    const bool windowAway = !m_window || !m_window->isVisible() || m_window->isMinimized();
    return windowAway || m_applicationState == Qt::ApplicationHidden || m_applicationState == Qt::ApplicationSuspended;
}

void AppLifecycle::follow()
{
    const bool background = backgroundNow();
    if (background == m_background)
        return;
    // Stored before the signals go out, so a receiver that calls isInBackground() gets the new
    // answer.
    m_background = background;
    if (background) {
        emit changed(State::hidden);
        emit changed(State::paused);
    } else {
        emit changed(State::resumed);
    }
}

void AppLifecycle::applicationStateChanged(Qt::ApplicationState state)
{
    m_applicationState = state;
    // Tested against the flag from before this change, so an application already in the background
    // is not announced as inactive.
    if (state == Qt::ApplicationInactive && !m_background)
        emit changed(State::inactive);
    follow();
}

bool AppLifecycle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            follow();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
