/*
 * Nests the canvas in a scope widget that publishes the controller, then shows whatever the
 * builder returns.
 */
#include "scribbo.h"

#include "painter_controller_widget.h"
#include "scribbo_widget.h"

#include <QVBoxLayout>

namespace scribbo {

// m_scope precedes m_canvas, whose constructor finds the controller by walking up its parents.
Scribbo::Scribbo(PainterController *controller, QWidget *child, const Builder &builder, QWidget *parent)
    : QWidget(parent),
      m_controller(controller),
      m_scope(new PainterControllerWidget(controller, this)),
      m_canvas(new ScribboWidget(child, m_scope))
{
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scope);
    QWidget *built = builder ? builder(*this, m_canvas) : nullptr;
    // An empty builder or a null result shows the bare canvas.
    m_scope->setChild(built ? built : m_canvas);
}

QWidget *Scribbo::_defaultBuilder(Scribbo &, QWidget *canvas)
{
    return canvas;
}

} // namespace scribbo
