/*
 * Paints a colour as a disc and rings it in the same colour when it is current or has the focus.
 * Clicks are left to the button base class, and both setters just store their value and ask for a
 * repaint.
 */
#include "app/modules/widgets/color_swatch.h"

#include <QPainter>

ColorSwatch::ColorSwatch(QRgb color, QWidget *parent)
    : QAbstractButton(parent)
    , m_color(color)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void ColorSwatch::showColorOf(QRgb color)
{
    m_color = color;
    update();
}

void ColorSwatch::setCurrent(bool current)
{
    m_current = current;
    update();
}

QSize ColorSwatch::sizeHint() const
{
    return {36, 36};
}

void ColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At the hinted size of 36 the disc is 28 across, which leaves a gap of 2 inside the ring.
    const QRectF disc = QRectF(rect()).adjusted(4, 4, -4, -4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(m_color));
    painter.drawEllipse(disc);
    if (m_current || hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor::fromRgba(m_color), 2));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}
