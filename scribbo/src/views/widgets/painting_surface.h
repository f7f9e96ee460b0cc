#pragma once

#include "../painters/background_cache.h"
#include "../painters/layer_cache.h"
#include "../painters/painter.h"

#include <QWidget>

#include <optional>

namespace scribbo {

class PainterController;
class PathDrawable;

// Paints the controller's painting: the background, then the drawables' layer, fitted into the
// view and through the canvas's zoom. The background is rendered once per zoom and size. Finished
// drawables come from a cached layer; a trailing stroke (the one being drawn) is drawn over a
// working copy of it, and only the area a stroke's newest segment touches is repainted.
class PaintingSurface : public QWidget
{
    Q_OBJECT

public:
    PaintingSurface(PainterController *controller, QWidget *parent);

    // Shows painter; repaints what changed when painter.shouldRepaint says so.
    void setPainter(const Painter &painter);

    // Repaints the whole of a finished stroke. Qt does not draw a polyline's first segments
    // exactly alike as the polyline grows, so the pieces repainted while it was drawn can differ
    // slightly from the stroke drawn at once, which is how every later frame shows it.
    void finishStroke(const PathDrawable &stroke);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QRect> growthArea(const Painter &painter) const;
    // The area covered by stroke's segments from point from on.
    QRect strokeArea(const PathDrawable &stroke, qsizetype from) const;
    // Content to surface coordinates.
    QTransform zoom() const;

    PainterController *const m_controller;
    std::optional<Painter> m_painter;
    BackgroundCache m_backgroundCache;
    LayerCache m_cache;
    QImage m_working;
};

} // namespace scribbo
