/*
 * Stacks the route area, dialog layer and loading overlay, each filling the shell, and hands them
 * to the frame it owns. When the shell lands in another window, watchWindow() moves the event
 * filter, click guard, focus ring and lifecycle there. A close of that window goes through
 * mayClose(), which refuses while work is pending or unsaved and has close() called again
 * afterwards, so one request may pass here several times.
 */
#include "framework/widgets/app_shell.h"

#include "framework/core/pending_work.h"
#include "framework/core/unsaved_work.h"
#include "framework/widgets/app_lifecycle.h"
#include "framework/widgets/dialog_layer.h"
#include "framework/widgets/focus_ring.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/loading_overlay.h"
#include "framework/widgets/navigator.h"
#include "framework/widgets/notice_queue.h"
#include "framework/widgets/stray_click_guard.h"

#include <QEvent>
#include <QPointer>
#include <QStackedWidget>

#include <utility>

AppShell::AppShell(QWidget *parent)
    : QWidget(parent)
    , m_routeArea(new QStackedWidget(this))
    , m_dialogs(new DialogLayer(this))
    , m_loading(new LoadingOverlay(this))
    , m_frame(std::make_unique<Frame>(Frame::Surfaces{m_routeArea, m_dialogs, this, m_loading}))
{
    setMinimumSize(320, 480);
    m_dialogs->setCovered(m_routeArea);
    watchWindow();
}

// The frame goes while every surface it uses is still there.
AppShell::~AppShell()
{
    m_frame.reset();
}

bool AppShell::event(QEvent *event)
{
    // Placed into a window (or taken out of one), the shell watches that window's close requests.
    if (event->type() == QEvent::ParentChange && m_frame)
        watchWindow();
    return QWidget::event(event);
}

void AppShell::watchWindow()
{
    // A shell without a parent is its own window, so window() is never null.
    if (m_watchedWindow == window())
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = window();
    m_watchedWindow->installEventFilter(this);
    delete m_strayClicks;
    m_strayClicks = new StrayClickGuard(m_watchedWindow);
    FocusRing::watch(m_watchedWindow);
    m_frame->lifecycle().watch(m_watchedWindow);
}

bool AppShell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Close && !mayClose()) {
        event->ignore();
        // Returning true keeps the event from the window itself, so the refusal stands.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool AppShell::mayClose()
{
    // Work still being written keeps the window open; the close is asked again once it is done.
    PendingWork &pending = m_frame->pendingWork();
    if (!pending.isEmpty()) {
        // exchange() gives the old value, so of several closes during the same work only the first
        // connects. The connection ends after one signal, and clearing the flag lets a later wait
        // connect again.
        if (!std::exchange(m_closeWaitsForWork, true)) {
            connect(&pending, &PendingWork::finished, this, [this] {
                m_closeWaitsForWork = false;
                if (m_watchedWindow)
                    m_watchedWindow->close();
            }, Qt::SingleShotConnection);
        }
        return false;
    }
    // The pass is good for one close. It is looked at after the pending work, so a close that must
    // wait for work does not use it up.
    if (std::exchange(m_closeSettled, false))
        return true;
    auto *work = dynamic_cast<UnsavedWork *>(m_frame->navigator().currentPage());
    if (!work || !work->hasUnsavedWork())
        return true;
    // The answer may come after the shell is gone, which the QPointer catches. The flag has to be
    // set before close(), because close() runs mayClose() again before it returns.
    work->settleUnsavedWork([shell = QPointer<AppShell>(this)] {
        if (!shell || !shell->m_watchedWindow)
            return;
        shell->m_closeSettled = true;
        shell->m_watchedWindow->close();
    });
    return false;
}

void AppShell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_routeArea->setGeometry(rect());
    m_dialogs->setGeometry(rect());
    m_loading->setGeometry(rect());
    m_frame->notices().relayout();
}
