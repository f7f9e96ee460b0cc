/*
 * Paints a translucent black rounded box with a white spinner in its middle, both centred on the
 * overlay's own size, which nothing here sets.
 */
#include "framework/widgets/loading_overlay.h"

#include "framework/widgets/spinner.h"

#include <QPainter>

namespace {
constexpr int boxSize = 88;
}

LoadingOverlay::LoadingOverlay(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    auto *spinner = new Spinner(40, this);
    spinner->setColor(Qt::white);
    m_spinner = spinner;
    hide();
}

void LoadingOverlay::showOverlay()
{
    // Siblings created or raised since the last showing would lie on top, so the overlay is raised
    // each time.
    show();
    raise();
}

void LoadingOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF box(0, 0, boxSize, boxSize);
    box.moveCenter(QRectF(rect()).center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 170));
    painter.drawRoundedRect(box, 12, 12);
}

void LoadingOverlay::resizeEvent(QResizeEvent *)
{
    // A child outside any layout keeps its old geometry, so it is sized and centred by hand.
    m_spinner->resize(m_spinner->sizeHint());
    m_spinner->move(rect().center() - m_spinner->rect().center());
}
