/*
 * Takes each notice from waiting to current, leaving and finished. enqueue calls showNext when
 * nothing is current; the display timer leads to slideOut, and the end of that slide, or
 * dismissCurrent, leads to finishCurrent, which shows the next. m_leaving marks the last phase,
 * and finishCurrent acts only while it is set. Without a host the same phases run on timers alone,
 * with no bar. relayout places the bar again when the widgets it has to mind change.
 */
#include "framework/widgets/notice_queue.h"

#include "framework/widgets/notice_bar.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPropertyAnimation>
#include <QTimer>

NoticeQueue::NoticeQueue(QWidget *host)
    : m_host(host)
{
}

void NoticeQueue::keepClearOf(QWidget *widget)
{
    // Entries of deleted widgets are dropped on the way. The check that follows keeps a widget
    // handed over twice from getting a second destroyed connection.
    m_keepClear.removeIf([](const QPointer<QWidget> &kept) { return kept.isNull(); });
    if (m_keepClear.contains(widget))
        return;
    m_keepClear.append(widget);
    widget->installEventFilter(this);
    // Queued: by then the widget's pointer is cleared, so a gone tool bar no longer counts.
    connect(widget, &QObject::destroyed, this, &NoticeQueue::relayout, Qt::QueuedConnection);
    relayout();
}

void NoticeQueue::stopKeepingClearOf(QWidget *widget)
{
    if (!m_keepClear.removeAll(widget))
        return;
    widget->removeEventFilter(this);
    disconnect(widget, &QObject::destroyed, this, &NoticeQueue::relayout);
    relayout();
}

void NoticeQueue::letPointerThroughTo(QWidget *area)
{
    m_passThrough.removeIf([](const QPointer<QWidget> &kept) { return kept.isNull(); });
    if (!m_passThrough.contains(area))
        m_passThrough.append(area);
    relayout();
}

bool NoticeQueue::pointerGoesThrough() const
{
    // Resting above tools, the bar lies over the screen's working area.
    if (keepClearTop())
        return true;
    // The resting rectangle decides, not the sliding one, so the answer holds steady during a
    // slide. The bar must exist, with its size and floor already set.
    const QRect resting(m_bar->restingPosition(), m_bar->size());
    for (const QPointer<QWidget> &area : m_passThrough) {
        // The area has to contain the whole bar; a partial overlap does not count.
        if (area && area->isVisible() && m_host->isAncestorOf(area) && QRect(area->mapTo(m_host, QPoint()), area->size()).contains(resting))
            return true;
    }
    return false;
}

bool NoticeQueue::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        relayout();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

std::optional<int> NoticeQueue::keepClearTop() const
{
    std::optional<int> top;
    for (const QPointer<QWidget> &widget : m_keepClear) {
        // mapTo needs the host to be an ancestor, so widgets elsewhere are skipped. Of tops at 700
        // and 650, the result is 650.
        if (!widget || !widget->isVisible() || !m_host || !m_host->isAncestorOf(widget))
            continue;
        const int y = widget->mapTo(m_host, QPoint()).y();
        top = top ? qMin(*top, y) : y;
    }
    return top;
}

void NoticeQueue::enqueue(const Notice &notice)
{
    m_waiting.enqueue(notice);
    if (!m_current)
        showNext();
}

void NoticeQueue::showNext()
{
    if (m_waiting.isEmpty())
        return;
    m_current = m_waiting.dequeue();
    m_leaving = false;
    // Goes out before the bar is created: a directly connected slot still gets null from
    // currentBar.
    emit started(m_current->message);

    if (m_host) {
        m_bar = new NoticeBar(*m_current, m_host);
        m_bar->restAbove(keepClearTop());
        m_bar->letPointerThrough(pointerGoesThrough());
        m_bar->move(m_bar->hiddenPosition());
        m_bar->show();
        m_bar->raise();
        connect(m_bar, &NoticeBar::swipedAway, this, [this] { dismissCurrent(); });
        // The slide is a child of the bar and goes with it. It also deletes itself when it stops,
        // which clears m_slide; relayout takes a null m_slide to mean that no slide is under way.
        m_slide = new QPropertyAnimation(m_bar, "pos", m_bar);
        m_slide->setDuration(m_timing.slideMs);
        m_slide->setEasingCurve(QEasingCurve::OutCirc);
        m_slide->setStartValue(m_bar->hiddenPosition());
        m_slide->setEndValue(m_bar->restingPosition());
        m_slide->start(QAbstractAnimation::DeleteWhenStopped);
    }

    // The display time counts from the start of the slide-in.
    m_displayTimer = new QTimer(this);
    m_displayTimer->setSingleShot(true);
    connect(m_displayTimer, &QTimer::timeout, this, &NoticeQueue::slideOut);
    // With the default timing the slide-in takes 1000 of the 2000 ms, leaving the bar at rest for
    // about 1000.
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
    // A slide-in still running is dropped, and the new slide starts from the bar's present
    // position, so the bar does not jump when displayMs is shorter than slideMs.
    delete m_slide;
    m_slide = new QPropertyAnimation(m_bar, "pos", m_bar);
    m_slide->setDuration(m_timing.slideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCirc);
    m_slide->setStartValue(m_bar->pos());
    m_slide->setEndValue(m_bar->hiddenPosition());
    connect(m_slide, &QPropertyAnimation::finished, this, &NoticeQueue::finishCurrent);
    m_slide->start(QAbstractAnimation::DeleteWhenStopped);
}

bool NoticeQueue::dismissCurrent()
{
    if (!m_current)
        return false;
    delete m_displayTimer;
    m_displayTimer = nullptr;
    m_leaving = true;
    // A swipe or a back request takes the notice away without waiting for its slide.
    QTimer::singleShot(0, this, &NoticeQueue::finishCurrent);
    return true;
}

void NoticeQueue::finishCurrent()
{
    // More than one finish can be queued for a notice, for instance by two dismissals in a row.
    // The late one finds no current notice, or the next one with m_leaving false, and must not end
    // it.
    if (!m_current || !m_leaving)
        return;
    const QString message = m_current->message;
    m_current.reset();
    if (m_bar)
        m_bar->deleteLater();
    // deleteLater leaves the bar alive until the event loop gets to it, so the pointer is cleared
    // by hand to keep relayout away from it.
    m_bar = nullptr;
    emit finished(message);
    showNext();
}

void NoticeQueue::clear()
{
    // Dropped notices get no finished signal. A finish queued earlier finds nothing current and
    // returns.
    delete m_displayTimer;
    m_displayTimer = nullptr;
    m_waiting.clear();
    m_current.reset();
    if (m_bar)
        m_bar->deleteLater();
    m_bar = nullptr;
    m_leaving = false;
}

// Size comes first, then the floor, then the pointer check, which reads the resting rectangle made
// from both. A dismissed bar with no slide is left where it is, so a swiped one does not spring
// back before it goes.
void NoticeQueue::relayout()
{
    if (!m_bar)
        return;
    m_bar->fitToHost();
    m_bar->restAbove(keepClearTop());
    m_bar->letPointerThrough(pointerGoesThrough());
    // A slide under way ends at the new place rather than the one it started for.
    if (m_slide)
        m_slide->setEndValue(m_leaving ? m_bar->hiddenPosition() : m_bar->restingPosition());
    else if (!m_leaving)
        m_bar->move(m_bar->restingPosition());
}
