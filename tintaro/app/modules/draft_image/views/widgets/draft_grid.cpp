/*
 * Turns raw mouse and key events on a lazily built grid into taps and long presses that carry
 * draft ids. A left press starts a hold timer; the timer running out, a drag or the release
 * settles what the press was, and each of them clears m_pressed so that one press has one outcome.
 * Indexes are positions in m_drafts, so replacing the list first drops the press in progress.
 */
#include "app/modules/draft_image/views/widgets/draft_grid.h"

#include "app/modules/draft_image/views/widgets/draft_card.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

namespace {
constexpr int longPressMs = 500;
// A press that moves further than this is a drag, not a tap.
constexpr int tapSlop = 10;
} // namespace

// The builder reads m_drafts, which is constructed after the LazyGrid base, so it must not be
// called before this constructor's members exist.
DraftGrid::DraftGrid(QWidget *parent)
    : LazyGrid([this](qsizetype index) -> QWidget * { return new DraftCard(m_drafts.at(index)); }, parent)
    , m_hold(new QTimer(this))
{
    setColumns(columns);
    connect(this, &LazyGrid::activated, this, [this](qsizetype index) { emit tapped(m_drafts.at(index).id); });
    m_hold->setSingleShot(true);
    m_hold->setInterval(longPressMs);
    connect(m_hold, &QTimer::timeout, this, [this] {
        // Clearing the press before the signal keeps the later release from also counting as a
        // tap. m_pressAt stays set, so moving on with the button down can still scroll.
        const std::optional<qsizetype> pressed = std::exchange(m_pressed, std::nullopt);
        if (pressed && *pressed < m_drafts.size())
            emit longPressed(m_drafts.at(*pressed).id);
    });
}

void DraftGrid::showDrafts(const QList<DraftImage> &drafts)
{
    if (drafts == m_drafts)
        return;
    // The pressed index belongs to the old list and could name a different draft in the new one.
    cancelPress();
    m_drafts = drafts;
    // Read before reset() rebuilds the cells. If the new list is shorter, the scroll bar limits
    // the restored value to its range.
    const int top = verticalScrollBar()->value();
    reset(m_drafts.size());
    verticalScrollBar()->setValue(top);
}

QList<DraftCard *> DraftGrid::cards() const
{
    QList<DraftCard *> built;
    for (qsizetype index = 0; index < count(); ++index) {
        // Cells away from the view may be null or hidden; qobject_cast turns a null cell into a
        // null card, and both cases are skipped.
        if (auto *card = qobject_cast<DraftCard *>(cell(index)); card && !card->isHidden())
            built.append(card);
    }
    return built;
}

void DraftGrid::cancelPress()
{
    m_hold->stop();
    m_pressed.reset();
    m_pressAt.reset();
    m_dragging = false;
}

qsizetype DraftGrid::indexAt(const QPoint &position) const
{
    for (qsizetype index = 0; index < count(); ++index) {
        if (cell(index) && !cell(index)->isHidden() && cellRect(index).contains(position))
            return index;
    }
    return -1;
}

bool DraftGrid::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends the second press of a double click as this event in place of a normal press.
    // Without it, a quick second tap would be lost.
    case QEvent::MouseButtonDblClick:
        press(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseMove:
        move(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseButtonRelease:
        release(static_cast<QMouseEvent *>(event));
        return true;
    default:
        return LazyGrid::viewportEvent(event);
    }
}

void DraftGrid::press(QMouseEvent *event)
{
    const qsizetype index = indexAt(event->position().toPoint());
    // A right click is a long press at once, without the timer, and returns before cancelPress(),
    // leaving a left press in progress alone.
    if (event->button() == Qt::RightButton) {
        if (index >= 0)
            emit longPressed(m_drafts.at(index).id);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    cancelPress();
    // Recorded even when the press lies between cards, so a drag from there scrolls too.
    m_pressAt = event->position().toPoint();
    m_scrollAtPress = verticalScrollBar()->value();
    if (index >= 0) {
        m_pressed = index;
        m_hold->start();
    }
}

void DraftGrid::move(QMouseEvent *event)
{
    if (!m_pressAt)
        return;
    const QPoint moved = event->position().toPoint() - *m_pressAt;
    // Horizontal and vertical distance are added: 6 across and 5 down make 11 and start a drag,
    // while exactly 10 is still a press. Once a drag has begun, moving back does not undo it.
    if (!m_dragging && moved.manhattanLength() > tapSlop) {
        m_dragging = true;
        m_pressed.reset();
        m_hold->stop();
    }
    if (m_dragging)
        verticalScrollBar()->setValue(m_scrollAtPress - moved.y());
}

void DraftGrid::release(QMouseEvent *event)
{
    // Copied first, because cancelPress() clears it. A tap needs the release on the same card;
    // ending on another card or in a gap does nothing.
    const std::optional<qsizetype> pressed = m_pressed;
    cancelPress();
    if (pressed && event->button() == Qt::LeftButton && indexAt(event->position().toPoint()) == *pressed)
        emit tapped(m_drafts.at(*pressed).id);
}

void DraftGrid::keyPressEvent(QKeyEvent *event)
{
    const qsizetype current = currentIndex();
    const bool deleteKey = event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier;
    // Everything but a plain Delete on a valid current card goes to the base, including Delete
    // with a modifier.
    if (!deleteKey || current < 0 || current >= m_drafts.size())
        return LazyGrid::keyPressEvent(event);
    emit longPressed(m_drafts.at(current).id);
}
