/*
 * Draws an image stretched over a centred white sheet that keeps its proportions, and recentres
 * the spinner at each resize.
 */
#include "app/modules/widgets/paper_view.h"

#include "framework/widgets/spinner.h"

#include <QPainter>

PaperView::PaperView(const QSize &shape, QWidget *parent)
    : QWidget(parent)
    , m_shape(shape)
    , m_spinner(new Spinner(32, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(160, 160);
}

void PaperView::show(const QImage &picture, bool busy)
{
    m_picture = picture;
    m_spinner->setVisible(busy);
    update();
}

void PaperView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize shown = m_shape.scaled(size(), Qt::KeepAspectRatio);
    // Half the spare room goes on each side: a 200x100 shape in a 400x400 widget is shown at
    // 400x200, from (0, 100).
    const QRect paper(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    painter.fillRect(paper, Qt::white);
    if (!m_picture.isNull())
        painter.drawImage(paper, m_picture);
    painter.setPen(QColor(0, 0, 0, 40));
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
    // height, so it is shrunk to stay on the paper.
    painter.drawRect(paper.adjusted(0, 0, -1, -1));
}

void PaperView::resizeEvent(QResizeEvent *)
{
    m_spinner->move(rect().center() - m_spinner->rect().center());
}
