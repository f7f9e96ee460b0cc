#include "painting_surface.h"

#include "../../controllers/drawables/path/path_drawable.h"
#include "../../controllers/painter_controller.h"
#include "content_fit.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>

#include <cstring>

namespace scribbo {

namespace {

void copyPixels(const QImage &from, QImage &to, const QRect &pixels)
{
    const qsizetype bytes = qsizetype(pixels.width()) * 4;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        memcpy(to.scanLine(y) + pixels.left() * 4, from.constScanLine(y) + pixels.left() * 4, size_t(bytes));
}

std::shared_ptr<const PathDrawable> trailingStroke(const DrawableList &drawables)
{
    return drawables.isEmpty() ? nullptr : std::dynamic_pointer_cast<const PathDrawable>(drawables.last());
}

} // namespace

PaintingSurface::PaintingSurface(PainterController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    // Display only: pointer input belongs to the input layer below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_controller, &PainterController::zoomTransformChanged, this, qOverload<>(&QWidget::update));
    connect(m_controller, &PainterController::contentSizeChanged, this, qOverload<>(&QWidget::update));
}

QTransform PaintingSurface::zoom() const
{
    return contentToView(*m_controller, size());
}

void PaintingSurface::setPainter(const Painter &painter)
{
    if (!painter.shouldRepaint(m_painter ? &*m_painter : nullptr))
        return;
    const std::optional<QRect> area = growthArea(painter);
    m_painter = painter;
    if (area)
        update(*area);
    else
        update();
}

QRect PaintingSurface::strokeArea(const PathDrawable &stroke, qsizetype from) const
{
    QPolygonF points;
    for (qsizetype index = from; index < stroke.points().size(); ++index)
        points.append(stroke.points().at(index));
    const qreal reach = stroke.reach();
    const QRectF area = zoom().mapRect(points.boundingRect().adjusted(-reach, -reach, reach, reach));
    // Anti-aliasing may touch one more pixel around the stroke's outline.
    return area.toAlignedRect().adjusted(-2, -2, 2, 2);
}

void PaintingSurface::finishStroke(const PathDrawable &stroke)
{
    update(strokeArea(stroke, 0));
}

// When the only change is a trailing stroke grown by some points, the area its new segments cover.
std::optional<QRect> PaintingSurface::growthArea(const Painter &painter) const
{
    if (!m_painter || m_painter->background() != painter.background())
        return std::nullopt;
    const DrawableList &before = m_painter->drawables();
    const DrawableList &after = painter.drawables();
    if (before.size() != after.size() || after.isEmpty() || before.commonPrefixLength(after) != after.size() - 1)
        return std::nullopt;
    const auto older = trailingStroke(before);
    const auto newer = trailingStroke(after);
    if (!older || !newer || !newer->isExtensionOf(*older))
        return std::nullopt;
    return strokeArea(*newer, older->points().size() - 1);
}

void PaintingSurface::paintEvent(QPaintEvent *event)
{
    if (!m_painter)
        return;
    QPainter painter(this);
    const QTransform transform = zoom();
    const QSizeF contentSize = contentSizeIn(*m_controller, size());
    // The device actually painted on: a capture renders the widget into an image of its own ratio.
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatio();
    const LayerCache::Frame frame { size(), ratio, transform, contentSize };
    if (m_painter->background())
        painter.drawImage(QPointF(0, 0), m_backgroundCache.image(m_painter->background(), frame));

    const DrawableList &drawables = m_painter->drawables();
    const auto stroke = trailingStroke(drawables);
    const QImage &layer = m_cache.layer(drawables, stroke ? drawables.size() - 1 : drawables.size(), frame);
    if (!stroke) {
        painter.drawImage(QPointF(0, 0), layer);
        return;
    }
    // The stroke in progress goes onto a working copy of the cached layer, so an erasing stroke
    // clears the layer only, never the background. Only the repainted part is refreshed from the
    // cache and drawn on; the stroke keeps the cache's transform so its pixels match a full repaint.
    const QRect pixels = QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio)
                                 .toAlignedRect()
                                 .intersected(layer.rect());
    if (pixels.isEmpty())
        return;
    if (m_working.size() != layer.size() || m_working.devicePixelRatio() != ratio) {
        m_working = QImage(layer.size(), QImage::Format_ARGB32_Premultiplied);
        m_working.setDevicePixelRatio(ratio);
    }
    copyPixels(layer, m_working, pixels);
    {
        QPainter working(&m_working);
        // A clip one pixel wider than the refreshed part: pixels outside it are refreshed before
        // they are ever shown.
        const QRectF clip = QRectF(QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio).adjusted(-1, -1, 1, 1);
        working.setClipRect(clip);
        working.setWorldTransform(transform);
        // A repaint of the whole stroke draws it at once, exactly as a full repaint does; the
        // small repaints while it grows draw only the segments they touch.
        if (event->rect().contains(strokeArea(*stroke, 0)) || event->rect() == rect())
            stroke->draw(working, contentSize);
        else
            stroke->drawPart(working, transform.inverted().mapRect(clip));
    }
    painter.drawImage(QRectF(QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio), m_working,
                      QRectF(pixels));
}

} // namespace scribbo
