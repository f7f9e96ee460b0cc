#include "fill_tap.h"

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
    const FillDrawablePtr fill = regions->fill(down->content, freeStyleColor(*m_controller));
    if (!fill)
        return false;
    m_controller->addDrawables({ fill });
    return true;
}

} // namespace scribbo
