/*
 * Puts the input layer inside the zoom container and passes the controller's settings on to both
 * whenever its value changes.
 */
#include "scribbo_widget.h"

#include "../notifications/notification.h"
#include "../../controllers/painter_controller.h"
#include "../../extensions/painter_controller_helper_extension.h"
#include "free_style_widget.h"
#include "zoom_container.h"

#include <QVBoxLayout>

namespace scribbo {

ScribboWidget::ScribboWidget(QWidget *overlay, QWidget *parent)
    : QWidget(parent),
      m_controller(PainterController::of(this)),
      m_zoom(new ZoomContainer(m_controller, this)),
      m_input(new FreeStyleWidget(overlay, m_zoom))
{
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_zoom);
    m_zoom->setContent(m_input);
    connect(m_zoom, &ZoomContainer::handChanged, m_input, &FreeStyleWidget::showHand);
    connect(m_controller, &PainterController::valueChanged, this, &ScribboWidget::rebuild);
    // The signal reports only later changes, so the current value is applied here.
    rebuild();
}

void ScribboWidget::rebuild()
{
    const PainterSettings &settings = m_controller->value().settings();
    // A drag may pan only in mode none, as other modes use it for input. setLimits also clamps the
    // current zoom again, so a narrower range takes effect at once.
    m_zoom->setLimits(settings.scale(), settings.freeStyle().mode() == FreeStyleMode::none);
    m_input->rebuild();
}

bool ScribboWidget::event(QEvent *event)
{
    if (event->type() == ScribboNotification::eventType()) {
        // Marked as handled here, without reaching QWidget::event.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

} // namespace scribbo
