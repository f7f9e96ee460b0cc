/*
 * Draws one image fitted to the widget, enlarged by m_scale and shifted by m_offset, which is the
 * distance in view pixels between the picture's centre and the view's. The wheel changes both
 * through zoomAbout, a drag changes only the offset, and a double click resets both. Wheel, drag
 * and resize end in keepInside, which limits the offset to what the current scale and view size
 * allow.
 */
#include "app/modules/paint/render/picture_zoom_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {
constexpr int preferredWidth = 400;
}

PictureZoomView::PictureZoomView(const QImage &image, qreal maximumScale, QWidget *parent)
    : QWidget(parent)
    , m_image(image)
    , m_maximumScale(maximumScale)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::OpenHandCursor);
}

QSize PictureZoomView::sizeHint() const
{
    if (m_image.isNull())
        return {preferredWidth, preferredWidth};
    return {preferredWidth, int(std::ceil(qreal(preferredWidth) * m_image.height() / m_image.width()))};
}

QRectF PictureZoomView::fittedRect() const
{
    const QSizeF logical = QSizeF(m_image.size()) / m_image.devicePixelRatio();
    QRectF fitted(QPointF(), logical.scaled(QSizeF(size()), Qt::KeepAspectRatio));
    fitted.moveCenter(QRectF(rect()).center());
    return fitted;
}

QRectF PictureZoomView::pictureRect() const
{
    const QRectF fitted = fittedRect();
    QRectF shown(QPointF(), fitted.size() * m_scale);
    shown.moveCenter(fitted.center() + m_offset);
    return shown;
}

void PictureZoomView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    painter.drawImage(pictureRect(), m_image);
}

void PictureZoomView::wheelEvent(QWheelEvent *event)
{
    // Qt reports 120 for one notch of a common wheel. Finer devices send fractions, which the
    // power turns into smaller steps; two notches give 1.25 * 1.25 = 1.5625.
    const qreal notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        zoomAbout(std::pow(1.25, notches), event->position());
    event->accept();
}

void PictureZoomView::zoomAbout(qreal factor, const QPointF &focus)
{
    const qreal scale = qBound<qreal>(1, m_scale * factor, m_maximumScale);
    const QPointF centre = fittedRect().center();
    // The picture point under focus stays under focus.
    const QPointF fromCentre = focus - centre - m_offset;
    // With focus 100 right of the picture's centre, going from scale 1 to 1.25 would carry that
    // point to 125, so the offset moves by 100 - 125 = -25. This needs the old m_scale, hence the
    // assignment after it. At either end of the zoom range the ratio is 1 and nothing moves.
    m_offset += fromCentre - fromCentre * (scale / m_scale);
    m_scale = scale;
    keepInside();
    update();
}

// A zoomed picture never shows a gap where it could cover the view.
void PictureZoomView::keepInside()
{
    const QRectF fitted = fittedRect();
    const QSizeF shown = fitted.size() * m_scale;
    // A picture 600 wide in a view 400 wide may shift 100 either way before its edge comes into
    // view. One no wider than the view gets 0, which centres it.
    const qreal limitX = qMax<qreal>(0, (shown.width() - width()) / 2);
    const qreal limitY = qMax<qreal>(0, (shown.height() - height()) / 2);
    m_offset.setX(qBound(-limitX, m_offset.x(), limitX));
    m_offset.setY(qBound(-limitY, m_offset.y(), limitY));
}

void PictureZoomView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragFrom = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void PictureZoomView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragFrom)
        return;
    m_offset += event->position() - *m_dragFrom;
    m_dragFrom = event->position();
    keepInside();
    update();
}

void PictureZoomView::mouseReleaseEvent(QMouseEvent *)
{
    m_dragFrom.reset();
    setCursor(Qt::OpenHandCursor);
}

void PictureZoomView::mouseDoubleClickEvent(QMouseEvent *)
{
    m_scale = 1;
    m_offset = {};
    update();
}

void PictureZoomView::resizeEvent(QResizeEvent *)
{
    keepInside();
}
