/*
 * Lays out and paints the bar of a notice, works out its places inside its parent and turns a
 * sideways drag into a swipe. It does not animate itself: NoticeQueue sizes it with fitToHost,
 * sets its floor and slides it between hiddenPosition and restingPosition. Both positions are
 * computed from the current size and floor, so those have to be set before either is read.
 */
#include "framework/widgets/notice_bar.h"

#include "framework/core/contrast.h"
#include "framework/core/icons.h"
#include "framework/widgets/notice_queue.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int margin = 12;
constexpr int widestBar = 560;
constexpr int iconSize = 24;
} // namespace

NoticeBar::NoticeBar(const Notice &notice, QWidget *parent)
    : QWidget(parent)
    , m_background(notice.background)
    , m_text(new QLabel(notice.message, this))
    , m_detail(new QLabel(notice.detail, this))
{
    setAttribute(Qt::WA_StyledBackground, false);
    auto *iconLabel = new QLabel(this);
    iconLabel->setPixmap(Icons::pixmap(notice.icon, Qt::white, iconSize, devicePixelRatioF()));
    iconLabel->setFixedSize(iconSize, iconSize);
    // The icon is white on every notice; the text is black or white, whichever reads on its colour.
    const QString ink = Contrast::textOn(notice.background).name();
    for (QLabel *line : {m_text, m_detail}) {
        line->setWordWrap(true);
        line->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(ink));
    }
    QFont smaller = m_detail->font();
    smaller.setPointSizeF(smaller.pointSizeF() * 0.9);
    m_detail->setFont(smaller);
    m_detail->setVisible(!notice.detail.isEmpty());

    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(m_text);
    lines->addWidget(m_detail);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(12);
    layout->addWidget(iconLabel, 0, Qt::AlignVCenter);
    layout->addLayout(lines, 1);
    fitToHost();
}

QString NoticeBar::message() const
{
    return m_text->text();
}

void NoticeBar::fitToHost()
{
    if (!parentWidget())
        return;
    // A host 400 wide gives 400 - 24 = 376; one 1000 wide is capped at 560. The labels wrap, so
    // the height follows from the width; heightForWidth is negative when the layout has no such
    // dependence, and the size hint steps in.
    const int width = qMin(parentWidget()->width() - 2 * margin, widestBar);
    resize(width, heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height());
}

QPoint NoticeBar::restingPosition() const
{
    const QWidget *host = parentWidget();
    // In a host of 400 by 800 a bar of 376 by 60 rests at x 12 and y 800 - 60 - 12 = 728; with a
    // floor at 740 it rests at y 668. A parent is required here.
    return {(host->width() - width()) / 2, m_floor.value_or(host->height()) - height() - margin};
}

void NoticeBar::restAbove(std::optional<int> floor)
{
    m_floor = floor;
}

void NoticeBar::letPointerThrough(bool through)
{
    // While this is set, presses do not reach the bar, so it cannot be swiped either.
    setAttribute(Qt::WA_TransparentForMouseEvents, through);
}

QPoint NoticeBar::hiddenPosition() const
{
    // The bar's top edge lies on the host's bottom edge. Sharing x with the resting place keeps
    // the slide vertical.
    return {restingPosition().x(), parentWidget()->height()};
}

void NoticeBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(shape, m_background);
}

void NoticeBar::mousePressEvent(QMouseEvent *event)
{
    // Global coordinates are needed because the bar moves under the pointer: local ones would
    // shift with every move and make the drag jitter.
    m_dragStart = event->globalPosition();
    m_positionAtPress = pos();
}

void NoticeBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragStart)
        return;
    const qreal dx = event->globalPosition().x() - m_dragStart->x();
    move(m_positionAtPress.x() + qRound(dx), y());
}

void NoticeBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragStart)
        return;
    const qreal dx = event->globalPosition().x() - m_dragStart->x();
    m_dragStart.reset();
    // A bar 376 wide has its limit at about 125.3: a drag of 126 swipes it away, one of 125 puts
    // it back where it was pressed. A swiped bar stays where it was dropped until its owner
    // removes it.
    if (qAbs(dx) > width() / 3.0)
        emit swipedAway();
    else
        move(m_positionAtPress);
}
