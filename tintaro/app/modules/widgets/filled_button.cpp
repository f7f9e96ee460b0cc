#include "app/modules/widgets/filled_button.h"

#include "framework/core/contrast.h"
#include "framework/widgets/focus_ring.h"

#include <QPainter>

FilledButton::FilledButton(const QColor &background, QWidget *parent)
    : QPushButton(parent)
    , m_background(background)
{
    QFont text = font();
    text.setPixelSize(14);
    text.setWeight(QFont::Medium);
    setFont(text);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Enter and Return click it as Space does.
    setAutoDefault(true);
}

QSize FilledButton::sizeHint() const
{
    const QSize label = fontMetrics().size(Qt::TextSingleLine, text());
    return {qMax(72, label.width() + 32), 40};
}

void FilledButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_background;
    if (isDown())
        fill = fill.darker(115);
    else if (underMouse())
        fill = fill.lighter(108);
    // With the keyboard's focus the button shrinks inside the ring, which a gap keeps apart from
    // a fill of the same hue.
    const bool ring = FocusRing::shownOn(this);
    const double inset = ring ? FocusRing::width + 2 : 0.5;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 8 - inset / 2, 8 - inset / 2);
    if (ring)
        FocusRing::paint(painter, this, rect(), 9);
    // Black or white, whichever reads on the fill.
    painter.setPen(Contrast::textOn(m_background));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
