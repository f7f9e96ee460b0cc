/*
 * A timer advances an angle and requests repaints, which draw a three-quarter ring; showing starts
 * the timer and hiding stops it.
 */
#include "framework/widgets/spinner.h"

#include <QPainter>
#include <QTimer>

Spinner::Spinner(int diameter, QWidget *parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_color(palette().color(QPalette::Highlight))
    , m_turn(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_turn->setInterval(16);
    connect(m_turn, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 6) % 360;
        update();
    });
}

void Spinner::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize Spinner::sizeHint() const
{
    return {m_diameter, m_diameter};
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = qMax(2.0, m_diameter / 10.0);
    painter.setPen(QPen(m_color, stroke, Qt::SolidLine, Qt::RoundCap));
    // Half the pen's width falls outside the ring's line, so diameter 24 with stroke 2.4 needs a
    // 21.6 ring to fit.
    QRectF ring(0, 0, m_diameter - stroke, m_diameter - stroke);
    ring.moveCenter(QRectF(rect()).center());
    // Angles are sixteenths of a degree, counter-clockwise, so the minus sign makes the ring turn
    // clockwise.
    painter.drawArc(ring, -m_angle * 16, 270 * 16);
}

void Spinner::showEvent(QShowEvent *)
{
    m_turn->start();
}

void Spinner::hideEvent(QHideEvent *)
{
    m_turn->stop();
}
