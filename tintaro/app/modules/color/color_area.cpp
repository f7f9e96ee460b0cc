/*
 * Draws a red-green square for the current blue and turns pointer positions into channel values.
 * Picking only emits a signal; the marker moves when showColor() is called with the new colour.
 */
#include "app/modules/color/color_area.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

ColorArea::ColorArea(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(side, side);
    setCursor(Qt::CrossCursor);
}

QPoint ColorArea::channelsAt(const QPointF &position, const QSizeF &areaSize)
{
    // Clamped because a drag can leave the widget. With a side of 300, x = 299 gives red 255 and y
    // = 299 gives green 0; the lower bound of 1 avoids dividing by zero.
    const qreal x = qBound<qreal>(0, position.x() / qMax<qreal>(1, areaSize.width() - 1), 1);
    const qreal y = qBound<qreal>(0, position.y() / qMax<qreal>(1, areaSize.height() - 1), 1);
    return {qRound(x * 255), qRound((1 - y) * 255)};
}

void ColorArea::setSide(int length)
{
    setFixedSize(length, length);
}

void ColorArea::showColor(const QColor &color)
{
    m_color = color;
    update();
}

void ColorArea::paintEvent(QPaintEvent *)
{
    const int blue = m_color.blue();
    // The square depends on blue alone, so it is rebuilt only when blue changes. The initial -1
    // matches no blue and forces the first build.
    if (blue != m_squareBlue) {
        m_square = QImage(256, 256, QImage::Format_RGB32);
        for (int y = 0; y < 256; ++y) {
            auto *line = reinterpret_cast<QRgb *>(m_square.scanLine(y));
            for (int x = 0; x < 256; ++x)
                line[x] = qRgb(x, 255 - y, blue);
        }
        m_squareBlue = blue;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), 6, 6);
    painter.setClipPath(rounded);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_square);
    // Lifted so that the rounded corners do not cut the marker.
    painter.setClipping(false);

    // The inverse of channelsAt(): red 255 in a width of 300 lands at x = 299.
    const QPointF marker(m_color.red() / 255.0 * (width() - 1), (1 - m_color.green() / 255.0) * (height() - 1));
    painter.setBrush(Qt::NoBrush);
    // A white ring inside a dark one stays visible on light and dark colours.
    painter.setPen(QPen(Qt::white, 3));
    painter.drawEllipse(marker, 8, 8);
    painter.setPen(QPen(QColor(0, 0, 0, 120), 1));
    painter.drawEllipse(marker, 9.5, 9.5);
}

void ColorArea::mousePressEvent(QMouseEvent *event)
{
    pickAt(event->position());
}

void ColorArea::mouseMoveEvent(QMouseEvent *event)
{
    // Move events carry no single button, so the held buttons are tested.
    if (event->buttons() & Qt::LeftButton)
        pickAt(event->position());
}

void ColorArea::pickAt(const QPointF &position)
{
    const QPoint channels = channelsAt(position, size());
    emit picked(channels.x(), channels.y());
}
