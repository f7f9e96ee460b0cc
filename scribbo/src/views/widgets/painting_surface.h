#pragma once

#include "../painters/layer_cache.h"
#include "../painters/painter.h"

#include <QWidget>

#include <optional>

namespace scribbo {

class PainterController;
class PathDrawable;

// Paints the controller's painting: the background, then the drawables' layer, through the
// canvas's zoom. Finished drawables come from a cached layer; a trailing stroke (the one being
// drawn) is drawn on a copy of the part being repainted, and only the area a stroke's newest
// segment touches is repainted.
class PaintingSurface : public QWidget
{
    Q_OBJECT

public:
    PaintingSurface(PainterController *controller, QWidget *parent);

    // Shows painter; repaints what changed when painter.shouldRepaint says so.
    void setPainter(const Painter &painter);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QRect> growthArea(const Painter &painter) const;
    QTransform zoom() const;

    PainterController *const m_controller;
    std::optional<Painter> m_painter;
    LayerCache m_cache;
};

} // namespace scribbo
