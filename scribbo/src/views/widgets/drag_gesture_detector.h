#pragma once

#include <QPointF>

#include <functional>
#include <optional>

namespace scribbo {

// Identifies one pointer: the mouse, a pen, or one touch point.
struct PointerId
{
    enum class Source { mouse, tablet, touch };
    Source source = Source::mouse;
    qint64 id = 0;
    bool operator==(const PointerId &other) const = default;
};

// Follows one pointer at a time: a pointer that goes down while another is followed is ignored.
// A cancelled pointer ends its drag like a lifted one, so what was drawn so far stays.
class DragGestureDetector
{
public:
    using PositionHandler = std::function<void(const QPointF &globalPosition)>;

    DragGestureDetector(PositionHandler onDown, PositionHandler onMove, std::function<void()> onUp);

    bool isTracking() const { return m_tracked.has_value(); }

    // Each returns whether the event belonged to the followed pointer.
    bool pointerDown(const PointerId &pointer, const QPointF &globalPosition);
    bool pointerMove(const PointerId &pointer, const QPointF &globalPosition);
    bool pointerUp(const PointerId &pointer);
    // Ends the followed pointer if it comes from source, for a sequence cancelled as a whole.
    bool cancel(PointerId::Source source);

private:
    bool follows(const PointerId &pointer) const { return m_tracked && *m_tracked == pointer; }

    PositionHandler m_onDown;
    PositionHandler m_onMove;
    std::function<void()> m_onUp;
    std::optional<PointerId> m_tracked;
};

} // namespace scribbo
