/*
 * Runs notices through a small cycle: showNext() takes one from the queue and slides its bar in, a
 * timer calls slideOut(), and finishCurrent() removes the bar and starts the next. A dismissal
 * skips the slide and goes to finishCurrent() from the event loop. m_current marks the queue as
 * busy, and m_leaving tells a notice on its way out from one still displayed.
 */
#include "framework/notice_queue.h"

#include "framework/notice_bar.h"

#include <QEasingCurve>
#include <QPropertyAnimation>
#include <QTimer>

NoticeQueue &NoticeQueue::instance()
{
    static NoticeQueue queue;
    return queue;
}

void NoticeQueue::setHost(QWidget *host)
{
    m_host = host;
}

void NoticeQueue::enqueue(const Notice &notice)
{
    m_waiting.enqueue(notice);
    // While a notice is current the new one only waits; finishCurrent() picks it up.
    if (!m_current)
        showNext();
}

void NoticeQueue::showNext()
{
    if (m_waiting.isEmpty())
        return;
    m_current = m_waiting.dequeue();
    m_leaving = false;
    emit started(m_current->message);

    // Without a host there is no bar, but the notice still takes its time and emits its signals.
    if (m_host) {
        m_bar = new NoticeBar(m_current->message, m_current->icon, m_current->background, m_host);
        m_bar->move(m_bar->hiddenPosition());
        m_bar->show();
        m_bar->raise();
        connect(m_bar, &NoticeBar::swipedAway, this, [this] { dismissCurrent(); });
        // The animation is a child of the bar, so it cannot outlive the widget it moves.
        auto *slideIn = new QPropertyAnimation(m_bar, "pos", m_bar);
        slideIn->setDuration(m_timing.slideMs);
        slideIn->setEasingCurve(QEasingCurve::OutCirc);
        slideIn->setStartValue(m_bar->hiddenPosition());
        slideIn->setEndValue(m_bar->restingPosition());
        slideIn->start(QAbstractAnimation::DeleteWhenStopped);
    }

    // The display time counts from the start of the slide-in.
    m_displayTimer = new QTimer(this);
    m_displayTimer->setSingleShot(true);
    connect(m_displayTimer, &QTimer::timeout, this, &NoticeQueue::slideOut);
    // With the default timing a notice slides in for 1000 ms, rests for 1000 and slides out for
    // 1000, 3000 ms in all.
    m_displayTimer->start(m_timing.displayMs);
}

void NoticeQueue::slideOut()
{
    if (!m_current || m_leaving)
        return;
    m_leaving = true;
    delete m_displayTimer;
    m_displayTimer = nullptr;
    if (!m_bar) {
        QTimer::singleShot(m_timing.slideMs, this, &NoticeQueue::finishCurrent);
        return;
    }
    auto *slide = new QPropertyAnimation(m_bar, "pos", m_bar);
    slide->setDuration(m_timing.slideMs);
    slide->setEasingCurve(QEasingCurve::OutCirc);
    // Starts from where the bar is now, which may be off its resting place during a drag, so it
    // does not jump.
    slide->setStartValue(m_bar->pos());
    slide->setEndValue(m_bar->hiddenPosition());
    connect(slide, &QPropertyAnimation::finished, this, &NoticeQueue::finishCurrent);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

bool NoticeQueue::dismissCurrent()
{
    if (!m_current)
        return false;
    delete m_displayTimer;
    m_displayTimer = nullptr;
    // Makes slideOut() return at once and lets finishCurrent() through.
    m_leaving = true;
    // A swipe or a back request takes the notice away without waiting for its slide.
    QTimer::singleShot(0, this, &NoticeQueue::finishCurrent);
    return true;
}

void NoticeQueue::finishCurrent()
{
    // A call left over from a notice already gone stops here if nothing is showing or the next
    // notice is not yet leaving.
    if (!m_current || !m_leaving)
        return;
    // Copied first, because reset() destroys the notice that holds it.
    const QString message = m_current->message;
    m_current.reset();
    if (m_bar)
        m_bar->deleteLater();
    m_bar = nullptr;
    emit finished(message);
    showNext();
}

// Emits no finished() for the notices it drops, the current one included.
void NoticeQueue::clear()
{
    delete m_displayTimer;
    m_displayTimer = nullptr;
    m_waiting.clear();
    m_current.reset();
    if (m_bar)
        m_bar->deleteLater();
    m_bar = nullptr;
    m_leaving = false;
}

void NoticeQueue::relayout()
{
    if (!m_bar)
        return;
    m_bar->fitToHost();
    // A leaving bar is resized but not moved, since its slide-out sets the position.
    if (!m_leaving)
        m_bar->move(m_bar->restingPosition());
}
