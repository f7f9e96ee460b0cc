#pragma once

#include "drawable_list.h"

namespace scribbo {

// Several drawables painted as one, exactly as if they stood inline at its place.
class GroupedDrawable : public Drawable
{
public:
    explicit GroupedDrawable(DrawableList drawables, bool hidden = false);

    const DrawableList &drawables() const { return m_drawables; }

    void draw(QPainter &canvas, const QSizeF &size) const override;

private:
    const DrawableList m_drawables;
};

} // namespace scribbo
