#pragma once

#include "canvas_cursor.h"
#include "drag_gesture_detector.h"
#include "fill_tap.h"

#include "../../controllers/drawables/path/point_list.h"
#include "../../controllers/drawables/path/stroke_dynamics.h"

#include <QWidget>

#include <QTouchEvent>

#include <memory>
#include <optional>

namespace scribbo {

class PainterController;
class PaintingSurface;
class PathDrawable;

// The free-style input layer: holds the painting surface with the overlay above it and, while
// the mode is draw or erase, turns each drag of one pointer (mouse, pen or finger) into one stroke;
// in fill mode it turns a tap into a fill and a drag into a gradient fill, and in pick mode a tap takes the colour under it. In
// mode none it leaves mouse and pen input to the zoom container below it. In draw and erase mode the pointer is a ring as wide as the stroke would be
// on screen.
class FreeStyleWidget : public QWidget
{
    Q_OBJECT

public:
    FreeStyleWidget(QWidget *overlay, QWidget *parent);

    PaintingSurface *surface() const { return m_surface; }

    // Follows the controller's current value: the painting and the input mode.
    void rebuild();
    // The hand of a pan in progress, which replaces the brush ring while it lasts.
    void showHand(PanHand hand);

    void _handleHorizontalDragDown(const QPointF &globalPosition);
    void _handleHorizontalDragUpdate(const QPointF &globalPosition);
    void _handleHorizontalDragUp();
    // A global position in content coordinates, back through the canvas's zoom and pan and the
    // fit of the content into the view.
    QPointF _globalToLocal(const QPointF &globalPosition) const;

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void tabletEvent(QTabletEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void handleTouch(QTouchEvent *event);
    void pickColorAt(const QPointF &contentPosition);
    std::shared_ptr<const PathDrawable> newStroke(const PointList &points, bool erases) const;
    void layoutOverlay();
    void showBrush();

    PainterController *const m_controller;
    PaintingSurface *const m_surface;
    QWidget *const m_overlay;
    // Shared so that a handler switching the mode, which drops the recogniser, never destroys it
    // while it is still dispatching.
    std::shared_ptr<DragGestureDetector> m_detector;
    std::shared_ptr<const PathDrawable> m_stroke;
    FillTap m_tap;
    // Whether the pointer going down is a pen's eraser end, which erases in draw mode too.
    bool m_eraserTip = false;
    // How the tablet pen whose event is being handled is held; unset for other pointers.
    std::optional<StrokeDynamics::Point> m_held;
    CanvasCursor m_cursor;
};

} // namespace scribbo
