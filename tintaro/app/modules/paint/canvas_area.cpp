/*
 * Refits a white box to the picture's proportions at each resize and centres it; a layout without
 * margins makes the canvas fill the box.
 */
#include "app/modules/paint/canvas_area.h"

#include <QVBoxLayout>

namespace {
constexpr int areaMargin = 12;
}

CanvasArea::CanvasArea(QSize pictureSize, QWidget *canvas, QWidget *parent)
    : QWidget(parent)
    , m_pictureSize(pictureSize.isEmpty() ? QSize(1, 1) : pictureSize)
    , m_box(new QWidget(this))
{
    m_box->setAutoFillBackground(true);
    QPalette white = m_box->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_box->setPalette(white);
    auto *layout = new QVBoxLayout(m_box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(canvas);
}

void CanvasArea::resizeEvent(QResizeEvent *)
{
    // A 200 by 100 picture in a 424 by 424 area has 400 by 400 available and gets a 400 by 200
    // box. The lower bound of 1 by 1 covers areas smaller than the margins.
    const QSize available = size().shrunkBy({areaMargin, areaMargin, areaMargin, areaMargin});
    QRect fitted({0, 0}, m_pictureSize.scaled(available.expandedTo({1, 1}), Qt::KeepAspectRatio));
    fitted.moveCenter(rect().center());
    m_box->setGeometry(fitted);
}
