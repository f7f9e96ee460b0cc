/*
 * Watches the mouse on a scroll area's viewport and turns a downward drag from the top into a
 * refresh request. A press at scroll position 0 records the start, moves set the pull distance and
 * with it the spinner, and the release compares that distance with the threshold. The events are
 * only observed, so the content still receives them.
 */
#include "app/modules/draft_image/views/widgets/pull_to_refresh.h"

#include "framework/widgets/spinner.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QScrollBar>
#include <QShortcut>

namespace {
constexpr int spinnerDiameter = 24;
// The spinner moves at half the pointer's pace, as if pulled against a spring.
constexpr int dragPerPixel = 2;
} // namespace

PullToRefresh::PullToRefresh(QAbstractScrollArea *content, QWidget *parent)
    : QWidget(parent)
    , m_scroll(content)
    , m_spinner(new Spinner(spinnerDiameter, this))
{
    m_scroll->setParent(this);
    // A scroll area's mouse events arrive at its viewport, so a filter on the area itself would
    // not see them.
    m_scroll->viewport()->installEventFilter(this);
    m_spinner->hide();

    auto *refresh = new QShortcut(QKeySequence::Refresh, this);
    connect(refresh, &QShortcut::activated, this, &PullToRefresh::refreshRequested);
}

bool PullToRefresh::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::LeftButton && m_scroll->verticalScrollBar()->value() == 0)
            m_pressAt = press->globalPosition().toPoint();
        break;
    }
    case QEvent::MouseMove:
        if (m_pressAt) {
            const int dragged = static_cast<QMouseEvent *>(event)->globalPosition().toPoint().y() - m_pressAt->y();
            // Halved, a drag of 160 pixels reaches the threshold of 80, and from 240 on the pull
            // stays at 120. Upward drags give 0.
            setPull(qBound(0, dragged / dragPerPixel, triggerDistance + triggerDistance / 2));
        }
        break;
    case QEvent::MouseButtonRelease: {
        // Taken before setPull(0) clears the distance. The signal comes last, when the pull is
        // already reset.
        const bool pulledFar = m_pull >= triggerDistance;
        m_pressAt.reset();
        setPull(0);
        if (pulledFar)
            emit refreshRequested();
        break;
    }
    default:
        break;
    }
    // Returning true would swallow the event, and the content would get no taps or drags.
    return false;
}

void PullToRefresh::setPull(int distance)
{
    m_pull = distance;
    m_spinner->setVisible(distance > 0);
    // At distance 0 the spinner sits just above the top edge; at 80 its top is at 56 and its
    // bottom at 80.
    m_spinner->move((width() - spinnerDiameter) / 2, distance - spinnerDiameter);
    m_spinner->raise();
}

void PullToRefresh::resizeEvent(QResizeEvent *)
{
    m_scroll->setGeometry(rect());
    // The same distance is set again to centre the spinner in the new width.
    setPull(m_pull);
}
