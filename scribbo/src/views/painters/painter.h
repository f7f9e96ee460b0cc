#pragma once

#include "../../controllers/drawables/background/background_drawable.h"
#include "../../controllers/drawables/drawable_list.h"

namespace scribbo {

// Paints one frame of the canvas: the background directly on the canvas, then every drawable in
// order inside one offscreen layer, so erasing strokes clear only what was painted in that layer.
class Painter
{
public:
    Painter(BackgroundDrawablePtr background, DrawableList drawables);

    const BackgroundDrawablePtr &background() const { return m_background; }
    const DrawableList &drawables() const { return m_drawables; }

    void paint(QPainter &canvas, const QSizeF &size) const;

    // previous is the painter of the previous frame, or nullptr when that was no Painter. False
    // only when background and drawables are the very same objects in the same order.
    bool shouldRepaint(const Painter *previous) const;

    // Draws drawables onto a layer painter, in order.
    static void paintLayer(QPainter &layer, const DrawableList &drawables, const QSizeF &size);

private:
    BackgroundDrawablePtr m_background;
    DrawableList m_drawables;
};

} // namespace scribbo
