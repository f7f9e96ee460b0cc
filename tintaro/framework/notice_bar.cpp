/*
 * Draws one notice as a rounded bar with an icon and wrapped text, and lets the user drag it
 * sideways. The bar works out its size and its resting and hidden places from its parent, but
 * leaves moving between them to its owner. A drag lasts from press to release and ends either in
 * swipedAway() or back where it began.
 */
#include "framework/notice_bar.h"

#include "framework/icons.h"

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

NoticeBar::NoticeBar(const QString &message, char32_t icon, const QColor &background, QWidget *parent)
    : QWidget(parent)
    , m_background(background)
    , m_text(new QLabel(message, this))
{
    setAttribute(Qt::WA_StyledBackground, false);
    auto *iconLabel = new QLabel(this);
    iconLabel->setPixmap(Icons::pixmap(icon, Qt::white, iconSize, devicePixelRatioF()));
    iconLabel->setFixedSize(iconSize, iconSize);
    m_text->setWordWrap(true);
    m_text->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(12);
    layout->addWidget(iconLabel, 0, Qt::AlignVCenter);
    layout->addWidget(m_text, 1);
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
    // A host 400 wide gives a bar of 376; one 1000 wide gives the cap of 560.
    const int width = qMin(parentWidget()->width() - 2 * margin, widestBar);
    // The height follows from the width because the text wraps; the size hint serves when the
    // layout gives no height for that width.
    resize(width, heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height());
}

QPoint NoticeBar::restingPosition() const
{
    const QWidget *host = parentWidget();
    // In a 400 x 800 host, a bar of 376 x 52 rests at 12, 736; with a floor of 700 it rests at y
    // 636.
    return {(host->width() - width()) / 2, m_floor.value_or(host->height()) - height() - margin};
}

void NoticeBar::restAbove(std::optional<int> floor)
{
    m_floor = floor;
    // Above a floor the bar lets presses through to what lies under it, so it cannot be swiped
    // there. The new place takes effect when the owner next moves the bar.
    setAttribute(Qt::WA_TransparentForMouseEvents, floor.has_value());
}

QPoint NoticeBar::hiddenPosition() const
{
    // The top edge lies on the host's bottom edge, so the whole bar is out of sight.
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
    // Global coordinates, because the bar moves with the pointer and local ones would shift along
    // with it.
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
    // A bar 376 wide must be dragged more than 125 pixels, to either side, to count as swiped.
    if (qAbs(dx) > width() / 3.0)
        emit swipedAway();
    else
        move(m_positionAtPress);
}
