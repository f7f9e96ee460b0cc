/*
 * Draws a group's members in list order on the caller's canvas, so later ones act on what earlier
 * ones painted.
 */
#include "grouped_drawable.h"

namespace scribbo {

GroupedDrawable::GroupedDrawable(DrawableList drawables, bool hidden)
    : Drawable(hidden), m_drawables(std::move(drawables))
{
}

void GroupedDrawable::draw(QPainter &canvas, const QSizeF &size) const
{
    for (const DrawablePtr &drawable : m_drawables)
        drawable->draw(canvas, size);
}

} // namespace scribbo
