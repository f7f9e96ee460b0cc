/*
 * Passes one pointer's positions to callbacks; m_tracked, set by a press and cleared by a release
 * or cancel, decides whose events get through.
 */
#include "drag_gesture_detector.h"

namespace scribbo {

DragGestureDetector::DragGestureDetector(PositionHandler onDown, PositionHandler onMove, std::function<void()> onUp)
    : m_onDown(std::move(onDown)), m_onMove(std::move(onMove)), m_onUp(std::move(onUp))
{
}

bool DragGestureDetector::pointerDown(const PointerId &pointer, const QPointF &globalPosition)
{
    if (m_tracked)
        return false;
    m_tracked = pointer;
    m_onDown(globalPosition);
    return true;
}

bool DragGestureDetector::pointerMove(const PointerId &pointer, const QPointF &globalPosition)
{
    if (!follows(pointer))
        return false;
    m_onMove(globalPosition);
    return true;
}

bool DragGestureDetector::pointerUp(const PointerId &pointer)
{
    if (!follows(pointer))
        return false;
    // Cleared before the callback, so isTracking() is already false while m_onUp runs.
    m_tracked.reset();
    m_onUp();
    return true;
}

bool DragGestureDetector::cancel(PointerId::Source source)
{
    // The argument refers into m_tracked itself, so pointerUp must not read it after the reset.
    return m_tracked && m_tracked->source == source && pointerUp(*m_tracked);
}

} // namespace scribbo
