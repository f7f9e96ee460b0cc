#pragma once

#include "../../controllers/drawables/gradient_fill_drawable.h"
#include "../../controllers/fill/line_art_regions.h"

#include <QPointF>

#include <optional>

namespace scribbo {

class FillDrawable;
class PainterController;

// The fill mode's input. A pointer that goes down and comes up without dragging fills the line
// art's region under it with the current colour, as one undoable step; it fills nothing where it
// would repeat the fill just made or fill with a colour that cannot be seen.
//
// A pointer dragged farther than a tremble fills the region it went down in with a gradient from
// the current colour at the press to the second colour where the pointer is, shown live as it
// moves and one undoable step in all; where it comes up does not matter for the region. With
// Shift held as it comes up the gradient is radial: the current colour at the press, the second
// colour at the pointer's distance from it, all round (the live gradient follows Shift as the
// pointer moves). Nothing is filled when neither colour can be seen.
class FillTap
{
public:
    explicit FillTap(PainterController *controller) : m_controller(controller) { }

    // Where the pointer went down, in global and in content coordinates.
    void down(const QPointF &globalPosition, const QPointF &contentPosition);
    void move(const QPointF &globalPosition, const QPointF &contentPosition);
    // Ends the pointer; returns whether it added a fill.
    bool up();
    // Drops a tap not made yet; a gradient already shown stays for up to finish.
    void cancel();

private:
    bool tap(const QPointF &contentPosition);
    bool repeatsLastFill(const FillDrawable &fill) const;
    // Shows the gradient to m_end in the dragged region, as a new step or in place of the one shown.
    void showGradient();

    struct Down
    {
        QPointF global;
        QPointF content;
    };

    struct Drag
    {
        // The region under the press, or none when the press was in no region.
        std::optional<LineArtRegions::Mask> region;
        QPointF end;
        // The gradient fill in the painting, once there is one.
        GradientFillDrawablePtr shown;
    };

    PainterController *const m_controller;
    std::optional<Down> m_down;
    std::optional<Drag> m_drag;
};

} // namespace scribbo
