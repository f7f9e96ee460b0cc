#include "fill_tap.h"

#include "../../controllers/drawables/fill_drawable.h"
#include "../../controllers/painter_controller.h"
#include "../../extensions/painter_controller_helper_extension.h"

#include <QApplication>

namespace scribbo {

void FillTap::down(const QPointF &globalPosition, const QPointF &contentPosition)
{
    m_down = Down { globalPosition, contentPosition };
    m_drag.reset();
}

void FillTap::move(const QPointF &globalPosition, const QPointF &contentPosition)
{
    if (!m_down)
        return;
    if (!m_drag) {
        // A finger or pen always trembles a little; only a move a user means as a drag is one.
        if ((globalPosition - m_down->global).manhattanLength() <= QApplication::startDragDistance())
            return;
        const std::shared_ptr<const LineArtRegions> regions = m_controller->fillRegions();
        m_drag = Drag { regions ? regions->maskAt(m_down->content) : std::nullopt, {}, nullptr };
    }
    m_drag->end = contentPosition;
    showGradient();
}

bool FillTap::up()
{
    if (!m_down)
        return false;
    bool filled = false;
    if (m_drag) {
        // Shift may have gone down or up since the last move.
        showGradient();
        filled = m_drag->shown != nullptr;
    } else {
        filled = tap(m_down->content);
    }
    m_down.reset();
    m_drag.reset();
    return filled;
}

void FillTap::cancel()
{
    if (!m_drag)
        m_down.reset();
}

bool FillTap::tap(const QPointF &contentPosition)
{
    const std::shared_ptr<const LineArtRegions> regions = m_controller->fillRegions();
    if (!regions)
        return false;
    const QRgb color = freeStyleColor(*m_controller);
    if (qAlpha(color) == 0)
        return false;
    const FillDrawablePtr fill = regions->fill(contentPosition, color);
    if (!fill || repeatsLastFill(*fill))
        return false;
    m_controller->addDrawables({ fill });
    return true;
}

// A second tap on a region just filled with the same colour, as the second half of a double
// click is, would change nothing but add a step to undo.
bool FillTap::repeatsLastFill(const FillDrawable &fill) const
{
    const DrawableList &drawables = m_controller->value().drawables();
    if (drawables.isEmpty())
        return false;
    const auto last = std::dynamic_pointer_cast<const FillDrawable>(drawables.last());
    return last && last->color() == fill.color() && last->rect() == fill.rect() && last->mask() == fill.mask();
}

void FillTap::showGradient()
{
    if (!m_drag->region)
        return;
    const FreeStyleSettings &settings = freeStyleSettings(*m_controller);
    if (qAlpha(settings.color()) == 0 && qAlpha(settings.secondColor()) == 0)
        return;
    const bool radial = QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    const FillGradient gradient { radial ? FillGradient::Shape::radial : FillGradient::Shape::linear, m_down->content,
                                  m_drag->end, settings.color(), settings.secondColor() };
    if (m_drag->shown && m_drag->shown->gradient() == gradient)
        return;
    // The mask is shared by every gradient of the drag, not copied: the one shown already carries
    // the colour table the next would set.
    const QImage &mask = m_drag->shown ? m_drag->shown->mask() : m_drag->region->bits;
    const auto fill = std::make_shared<GradientFillDrawable>(mask, m_drag->region->rect, gradient);
    if (!m_drag->shown) {
        m_controller->addDrawables({ fill });
    } else if (!m_controller->replaceDrawable(m_drag->shown, fill)) {
        // An undo removed the gradient meanwhile; the drag goes on without effect.
        m_drag->region.reset();
        m_drag->shown.reset();
        return;
    }
    m_drag->shown = fill;
}

} // namespace scribbo
