#include "painter.h"

#include <QImage>
#include <QPainter>

namespace scribbo {

namespace {

// The device's area in the canvas's untransformed logical coordinates: images measure
// themselves in pixels, widgets in logical pixels.
QSizeF logicalDeviceSize(const QPaintDevice &device)
{
    const QSizeF size(device.width(), device.height());
    const int type = device.devType();
    return type == QInternal::Image || type == QInternal::Pixmap ? size / device.devicePixelRatio() : size;
}

} // namespace

Painter::Painter(BackgroundDrawablePtr background, DrawableList drawables)
    : m_background(std::move(background)), m_drawables(std::move(drawables))
{
}

void Painter::paintLayer(QPainter &layer, const DrawableList &drawables, const QSizeF &size)
{
    for (const DrawablePtr &drawable : drawables)
        drawable->draw(layer, size);
}

void Painter::paint(QPainter &canvas, const QSizeF &size) const
{
    if (m_background)
        m_background->draw(canvas, size);

    // The layer spans the whole device, so nothing drawn on the canvas is lost.
    QPaintDevice &device = *canvas.device();
    const qreal ratio = device.devicePixelRatio();
    QImage layer((logicalDeviceSize(device) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setWorldTransform(canvas.worldTransform());
        paintLayer(layerPainter, m_drawables, size);
    }
    canvas.save();
    canvas.resetTransform();
    canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    canvas.drawImage(QPointF(0, 0), layer);
    canvas.restore();
}

bool Painter::shouldRepaint(const Painter *previous) const
{
    return !previous || previous->m_background != m_background || !(previous->m_drawables == m_drawables);
}

} // namespace scribbo
