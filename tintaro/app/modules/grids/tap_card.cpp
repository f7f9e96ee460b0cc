/*
 * Paints a rounded card and turns a left press followed by a release inside it into tapped().
 * m_pressed links the two events: the press sets it, the release clears it, and each change
 * repaints.
 */
#include "app/modules/grids/tap_card.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal radius = 12;
}

TapCard::TapCard(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TapCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // Half a pixel in on each side, so the one pixel outline lies within the widget instead of
    // being cut at its edge.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(card, m_pressed ? QColor::fromRgba(0xFFE0E0E0) : QColor(Qt::white));
    painter.setPen(QColor::fromRgba(0x14000000));
    painter.drawPath(card);
}

void TapCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    update();
}

void TapCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint()))
        tapped();
}
