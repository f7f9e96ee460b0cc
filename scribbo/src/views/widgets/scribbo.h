#pragma once

#include "uncompressed_input.h"

#include <QWidget>

#include <functional>

namespace scribbo {

class PainterController;
class PainterControllerWidget;
class ScribboWidget;

// The canvas view: shows controller's painting with overlay above it, zoomable, and turns drags
// into strokes while the mode is draw or erase. controller must outlive the view.
class Scribbo : public QWidget
{
    Q_OBJECT

public:
    // Returns the widget to show in place of the canvas, typically canvas itself or a wrapper
    // that has taken canvas as its child.
    using Builder = std::function<QWidget *(Scribbo &context, QWidget *canvas)>;

    Scribbo(PainterController *controller, QWidget *child, const Builder &builder = _defaultBuilder,
            QWidget *parent = nullptr);

    PainterController *controller() const { return m_controller; }
    ScribboWidget *canvas() const { return m_canvas; }

    static QWidget *_defaultBuilder(Scribbo &context, QWidget *canvas);

private:
    UncompressedInput m_everyMove;
    PainterController *const m_controller;
    PainterControllerWidget *const m_scope;
    ScribboWidget *const m_canvas;
};

} // namespace scribbo
