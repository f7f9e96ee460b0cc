#include "app/modules/color/color_swatch.h"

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
    const QRectF disc = QRectF(rect()).adjusted(4, 4, -4, -4);
    painter.setPen(Qt::NoPen);
    // A see-through colour shows over a checkerboard, so even a fully transparent one is seen
    // to be there.
    if (qAlpha(m_color) < 255) {
        painter.setBrush(checkerboard());
        painter.drawEllipse(disc);
    }
    painter.setBrush(QColor::fromRgba(m_color));
    painter.drawEllipse(disc);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 31), 1));
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    if (m_current || hasFocus()) {
        // The ring wears the colour without its transparency, so it always shows; a pale colour's
        // ring is darkened, or it would vanish on white.
        QColor ring = QColor::fromRgb(qRed(m_color), qGreen(m_color), qBlue(m_color));
        if (ring.lightness() > 200)
            ring = ring.darker(140);
        painter.setPen(QPen(ring, 2));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

QBrush ColorSwatch::checkerboard()
{
    static const QBrush brush = [] {
        QImage tile(8, 8, QImage::Format_RGB32);
        tile.fill(Qt::white);
        QPainter painter(&tile);
        painter.fillRect(0, 0, 4, 4, QColor(0xCC, 0xCC, 0xCC));
        painter.fillRect(4, 4, 4, 4, QColor(0xCC, 0xCC, 0xCC));
        return QBrush(tile);
    }();
    return brush;
}
