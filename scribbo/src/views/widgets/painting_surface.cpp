#include "painting_surface.h"

#include "../../controllers/drawables/path/path_drawable.h"
#include "../../controllers/painter_controller.h"

#include <QPaintEvent>
#include <QPainter>

namespace scribbo {

namespace {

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
}

QTransform PaintingSurface::zoom() const
{
    return m_controller->zoomTransform();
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
    QRectF bounds(newer->points().at(older->points().size() - 1), QSizeF(0, 0));
    for (qsizetype index = older->points().size(); index < newer->points().size(); ++index)
        bounds = bounds.united(QRectF(newer->points().at(index), QSizeF(0, 0)));
    const qreal reach = newer->strokeWidth() / 2;
    const QRectF area = zoom().mapRect(bounds.adjusted(-reach, -reach, reach, reach));
    // Anti-aliasing may touch one more pixel around the stroke's outline.
    return area.toAlignedRect().adjusted(-2, -2, 2, 2);
}

void PaintingSurface::paintEvent(QPaintEvent *event)
{
    if (!m_painter)
        return;
    QPainter painter(this);
    const QTransform transform = zoom();
    const QSizeF contentSize = size();
    if (m_painter->background()) {
        painter.save();
        painter.setWorldTransform(transform);
        m_painter->background()->draw(painter, contentSize);
        painter.restore();
    }

    const DrawableList &drawables = m_painter->drawables();
    const auto stroke = trailingStroke(drawables);
    const qreal ratio = painter.device()->devicePixelRatio();
    const LayerCache::Frame frame { size(), ratio, transform, contentSize };
    const QImage &layer = m_cache.layer(drawables, stroke ? drawables.size() - 1 : drawables.size(), frame);
    if (!stroke) {
        painter.drawImage(QPointF(0, 0), layer);
        return;
    }
    // The stroke in progress goes onto a copy of the repainted part of the cached layer, so an
    // erasing stroke clears the layer only, never the background.
    const QRect pixels = QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio)
                                 .toAlignedRect()
                                 .intersected(layer.rect());
    if (pixels.isEmpty())
        return;
    QImage part = layer.copy(pixels);
    part.setDevicePixelRatio(ratio);
    const QPointF origin = QPointF(pixels.topLeft()) / ratio;
    {
        QPainter partPainter(&part);
        partPainter.setWorldTransform(transform * QTransform::fromTranslate(-origin.x(), -origin.y()));
        stroke->draw(partPainter, contentSize);
    }
    painter.drawImage(origin, part);
}

} // namespace scribbo
