#include "painter_controller_widget.h"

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

} // namespace scribbo
