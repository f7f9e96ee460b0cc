#include "painter_controller_widget.h"

#include "../../controllers/painter_controller.h"

#include <QVBoxLayout>

namespace scribbo {

PainterControllerWidget::PainterControllerWidget(PainterController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void PainterControllerWidget::setChild(QWidget *child)
{
    layout()->addWidget(child);
}

// A member of the controller, defined with the widgets it walks: the engine's core links no
// widgets.
PainterController *PainterController::of(const QWidget *widget)
{
    for (const QWidget *current = widget; current; current = current->parentWidget()) {
        if (const auto scope = qobject_cast<const PainterControllerWidget *>(current))
            return scope->controller();
    }
    throw PainterControllerNotFoundError();
}

} // namespace scribbo
