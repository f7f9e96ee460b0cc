/*
 * Draws one channel of a colour as a gradient bar with a round thumb, and turns presses, drags and
 * keys into channel values. Input never changes the shown colour here: it ends in moveTo(), which
 * emits moved(), and the thumb follows only when the owner answers with showColor(). Painting and
 * picking both measure along track(), so the thumb lands where the pointer is.
 */
#include "app/modules/color/color_channel_slider.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal thumbRadius = 10;
constexpr qreal trackHeight = 14;
} // namespace

ColorChannelSlider::ColorChannelSlider(Channel channel, QWidget *parent)
    : QWidget(parent)
    , m_channel(channel)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ColorChannelSlider::sizeHint() const
{
    return {200, int(thumbRadius * 2 + 4)};
}

int ColorChannelSlider::value() const
{
    return m_channel == Channel::blue ? m_color.blue() : m_color.alpha();
}

void ColorChannelSlider::showColor(const QColor &color)
{
    m_color = color;
    update();
}

QRectF ColorChannelSlider::track() const
{
    // Inset by the thumb's radius, so the thumb's centre can reach both ends: a 200 by 24 widget
    // has a track from x 10, 180 wide.
    return QRectF(thumbRadius, (height() - trackHeight) / 2, width() - 2 * thumbRadius, trackHeight);
}

void ColorChannelSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = track();
    QPainterPath rounded;
    rounded.addRoundedRect(bar, trackHeight / 2, trackHeight / 2);
    // Gives the square-cornered fills round ends; it is lifted before the thumb, which is taller
    // than the track.
    painter.setClipPath(rounded);

    QColor from = m_color;
    QColor to = m_color;
    if (m_channel == Channel::blue) {
        from.setBlue(0);
        to.setBlue(255);
        // Opaque at both ends, or a see-through colour would fade the blue bar too.
        from.setAlpha(255);
        to.setAlpha(255);
    } else {
        // Cells of 7 make two rows fill the 14 of height; the last column may overhang and is
        // clipped.
        const int cell = int(trackHeight / 2);
        for (int x = 0; x * cell < bar.width(); ++x) {
            for (int y = 0; y < 2; ++y)
                painter.fillRect(QRectF(bar.left() + x * cell, bar.top() + y * cell, cell, cell),
                                 (x + y) % 2 ? QColor(0xCC, 0xCC, 0xCC) : Qt::white);
        }
        from.setAlpha(0);
        to.setAlpha(255);
    }
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(bar, gradient);
    painter.setClipping(false);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bar, trackHeight / 2, trackHeight / 2);

    const QPointF thumb(bar.left() + value() / 255.0 * bar.width(), bar.center().y());
    painter.setPen(QPen(QColor(0, 0, 0, 70), 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(thumb, thumbRadius, thumbRadius);
    if (hasFocus()) {
        painter.setPen(QPen(QColor::fromRgba(0xFF0284C7), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(thumb, thumbRadius - 3, thumbRadius - 3);
    }
}

void ColorChannelSlider::mousePressEvent(QMouseEvent *event)
{
    pickAt(event->position().x());
}

void ColorChannelSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        pickAt(event->position().x());
}

void ColorChannelSlider::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        moveTo(value() - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        moveTo(value() + 1);
        break;
    case Qt::Key_PageDown:
        moveTo(value() - 16);
        break;
    case Qt::Key_PageUp:
        moveTo(value() + 16);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ColorChannelSlider::pickAt(qreal x)
{
    const QRectF bar = track();
    // At x 100 on a track from 10, 180 wide, 0.5 * 255 rounds to 128; a drag past an end stays at
    // 0 or 255.
    moveTo(qRound(qBound<qreal>(0, (x - bar.left()) / bar.width(), 1) * 255));
}

void ColorChannelSlider::moveTo(int value)
{
    // Page Up at 250 asks for 266 and sends 255.
    emit moved(qBound(0, value, 255));
}
