#pragma once

#include <QPointF>

#include <optional>

namespace scribbo {

class FillDrawable;
class PainterController;

// The fill mode's input: a pointer that goes down and comes up without dragging fills the line
// art's region under it with the current colour, as one undoable step. A drag fills nothing, nor
// does a tap that would repeat the fill just made or fill with a colour that cannot be seen.
class FillTap
{
public:
    explicit FillTap(PainterController *controller) : m_controller(controller) { }

    // Where the pointer went down, in global and in content coordinates.
    void down(const QPointF &globalPosition, const QPointF &contentPosition);
    void move(const QPointF &globalPosition);
    // Ends the pointer; returns whether it added a fill.
    bool up();
    void cancel() { m_down.reset(); }

private:
    bool repeatsLastFill(const FillDrawable &fill) const;

    struct Down
    {
        QPointF global;
        QPointF content;
    };

    PainterController *const m_controller;
    std::optional<Down> m_down;
};

} // namespace scribbo
