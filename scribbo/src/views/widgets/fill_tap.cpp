#include "fill_tap.h"

#include "../../controllers/drawables/fill_drawable.h"
#include "../../controllers/fill/line_art_regions.h"
#include "../../controllers/painter_controller.h"
#include "../../extensions/painter_controller_helper_extension.h"

#include <QApplication>

#include <utility>

namespace scribbo {

void FillTap::down(const QPointF &globalPosition, const QPointF &contentPosition)
{
    m_down = Down { globalPosition, contentPosition };
}

void FillTap::move(const QPointF &globalPosition)
{
    // A finger or pen always trembles a little; only a move a user means as a drag cancels.
    if (m_down && (globalPosition - m_down->global).manhattanLength() > QApplication::startDragDistance())
        m_down.reset();
}

bool FillTap::up()
{
    const std::optional<Down> down = std::exchange(m_down, std::nullopt);
    const std::shared_ptr<const LineArtRegions> regions = m_controller->fillRegions();
    if (!down || !regions)
        return false;
    const QRgb color = freeStyleColor(*m_controller);
    if (qAlpha(color) == 0)
        return false;
    const FillDrawablePtr fill = regions->fill(down->content, color);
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

} // namespace scribbo
