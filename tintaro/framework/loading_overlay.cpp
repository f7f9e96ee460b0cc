/*
 * Paints a turning arc on a dark rounded box in the middle of the widget. The static functions
 * reach the one overlay of the current shell and do nothing without a shell. Showing and hiding
 * also start and stop the timer that turns the arc, so a hidden overlay costs no repaints.
 */
#include "framework/loading_overlay.h"

#include "framework/app_shell.h"

#include <QPainter>
#include <QTimer>

LoadingOverlay::LoadingOverlay(QWidget *parent)
    : QWidget(parent)
    , m_spin(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_spin->setInterval(16);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // 6 degrees every 16 ms makes a full turn in 60 steps, about a second.
        m_angle = (m_angle + 6) % 360;
        update();
    });
    hide();
}

void LoadingOverlay::showOverlay()
{
    if (AppShell *shell = AppShell::current()) {
        shell->loadingOverlay()->show();
        shell->loadingOverlay()->raise();
    }
}

void LoadingOverlay::dismissOverlay()
{
    if (AppShell *shell = AppShell::current())
        shell->loadingOverlay()->hide();
}

bool LoadingOverlay::isOverlayShown()
{
    AppShell *shell = AppShell::current();
    return shell && shell->loadingOverlay()->isVisible();
}

void LoadingOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF box(0, 0, 88, 88);
    box.moveCenter(QRectF(rect()).center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 170));
    painter.drawRoundedRect(box, 12, 12);

    QPen arc(Qt::white, 4, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(arc);
    const QRectF ring = box.adjusted(24, 24, -24, -24);
    // Qt counts arcs in sixteenths of a degree, counter-clockwise, so the negated start turns the
    // arc clockwise; 270 degrees leave a quarter open.
    painter.drawArc(ring, -m_angle * 16, 270 * 16);
}

void LoadingOverlay::showEvent(QShowEvent *)
{
    m_spin->start();
}

void LoadingOverlay::hideEvent(QHideEvent *)
{
    m_spin->stop();
}
