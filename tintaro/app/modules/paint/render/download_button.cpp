/*
 * Paints a pill-shaped button by hand: a filled rounded shape, an icon and the label, with a child
 * spinner standing in for the icon while busy. setBusy swaps the two by showing the spinner and
 * repainting, so that paintEvent leaves the icon out. iconRect alone works out where the icon
 * goes, and both the painting and the spinner's position follow it.
 */
#include "app/modules/paint/render/download_button.h"

#include "framework/core/icons.h"
#include "framework/widgets/focus_ring.h"
#include "framework/widgets/spinner.h"

#include <QPainter>

namespace {
constexpr int glyphSize = 20;
constexpr int gap = 8;
const QColor accent = QColor::fromRgba(0xFF0284C7);
} // namespace

DownloadButton::DownloadButton(QWidget *parent)
    : QPushButton(parent)
    , m_spinner(new Spinner(glyphSize - 2, this))
{
    m_spinner->setColor(Qt::white);
    m_spinner->hide();
    QFont label = font();
    label.setPixelSize(15);
    label.setWeight(QFont::DemiBold);
    setFont(label);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Enter and Return click it as Space does.
    setAutoDefault(true);
}

void DownloadButton::setBusy(bool busy)
{
    m_busy = busy;
    m_spinner->setVisible(busy);
    update();
}

QSize DownloadButton::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(text()) + glyphSize + gap + 48, 44};
}

QRect DownloadButton::iconRect() const
{
    // Icon, gap and label are centred as one group. A label 100 wide makes 20 + 8 + 100 = 128, so
    // in a button 176 wide the icon starts at 24.
    const int content = glyphSize + gap + fontMetrics().horizontalAdvance(text());
    return {(width() - content) / 2, (height() - glyphSize) / 2, glyphSize, glyphSize};
}

void DownloadButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = isDown() ? accent.darker(115) : (underMouse() ? accent.lighter(110) : accent);
    // With the keyboard's focus the button shrinks inside the ring, as the dialogs' buttons do.
    const bool ring = FocusRing::shownOn(this);
    // The inset is also taken off the corner radius, so the ends stay half circles: at height 44,
    // an inset of 0.5 gives a shape 43 high with radius 21.5.
    const double inset = ring ? FocusRing::width + 2 : 0.5;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), height() / 2.0 - inset, height() / 2.0 - inset);
    if (ring)
        FocusRing::paint(painter, this, rect(), height() / 2.0);
    const QRect icon = iconRect();
    if (!m_busy)
        painter.drawPixmap(icon, Icons::pixmap(Icons::download, Qt::white, glyphSize, devicePixelRatioF()));
    painter.setPen(Qt::white);
    painter.drawText(QRect(icon.right() + gap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void DownloadButton::resizeEvent(QResizeEvent *)
{
    m_spinner->move(iconRect().center() - m_spinner->rect().center());
}
