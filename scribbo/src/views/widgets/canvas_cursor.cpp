#include "canvas_cursor.h"

#include <QCursor>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace scribbo {

namespace {

// The ring's radius in whole device pixels, which puts its extremes on pixel centres, crisp; 0 for
// the cross-hair.
int ringRadius(qreal diameter, qreal ratio)
{
    return diameter < CanvasCursor::smallestRing ? 0 : int(std::lround(diameter * ratio / 2));
}

// Device pixels on each side of the cursor image: odd, so the centre is a pixel's centre.
int devicePixels(qreal diameter, qreal ratio)
{
    // The light outline reaches one and a half pixels past the ring or the cross-hair's arms.
    const int reach = std::max(ringRadius(diameter, ratio), int(std::ceil(CanvasCursor::smallestRing * ratio)))
            + int(std::ceil(2 * ratio));
    return 2 * reach + 1;
}

} // namespace

CanvasCursor::CanvasCursor(QWidget *target) : m_target(target) {}

void CanvasCursor::showBrush(std::optional<qreal> diameter)
{
    m_brush = diameter;
    apply();
}

void CanvasCursor::showHand(PanHand hand)
{
    m_hand = hand;
    apply();
}

void CanvasCursor::apply()
{
    const qreal ratio = m_target->devicePixelRatioF();
    const Look look { m_hand, m_hand == PanHand::none && m_brush ? ringRadius(*m_brush, ratio) : -1, ratio };
    if (m_shown == look)
        return;
    m_shown = look;
    if (m_hand != PanHand::none)
        m_target->setCursor(m_hand == PanHand::open ? Qt::OpenHandCursor : Qt::ClosedHandCursor);
    else if (m_brush)
        m_target->setCursor(QCursor(brushImage(*m_brush, ratio)));
    else
        m_target->unsetCursor();
}

QPixmap CanvasCursor::brushImage(qreal diameter, qreal devicePixelRatio)
{
    const int size = devicePixels(diameter, devicePixelRatio);
    QPixmap image(size, size);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QPointF(size, size) / (2 * devicePixelRatio);
    const auto outlined = [&painter](const auto &draw) {
        painter.setPen(QPen(QColor(255, 255, 255, 220), 3));
        draw();
        painter.setPen(QPen(QColor(0, 0, 0, 230), 1));
        draw();
    };
    if (const int ring = ringRadius(diameter, devicePixelRatio); ring > 0) {
        const qreal radius = ring / devicePixelRatio;
        outlined([&] { painter.drawEllipse(centre, radius, radius); });
    } else {
        const qreal arm = smallestRing;
        outlined([&] {
            painter.drawLine(centre - QPointF(arm, 0), centre + QPointF(arm, 0));
            painter.drawLine(centre - QPointF(0, arm), centre + QPointF(0, arm));
        });
    }
    return image;
}

} // namespace scribbo
