#pragma once

#include "actions/action.h"
#include "events/painter_event.h"
#include "painter_controller_value.h"

#include <QObject>
#include <QSizeF>
#include <QTransform>

#include <deque>
#include <memory>
#include <stdexcept>

class QWidget;

namespace scribbo {

class LineArtRegions;

// Raised by PainterController::of for a widget outside any PainterControllerWidget.
class PainterControllerNotFoundError : public std::logic_error
{
public:
    PainterControllerNotFoundError();
};

// Holds the state of one painting and is the only way to change it. Changes of the drawables are
// undoable actions; settings and background changes take effect at once and are never undone.
//
// valueChanged is emitted synchronously, to receivers in the order they connected, whenever the
// value is replaced by an unequal one. An operation that records an action announces its change
// once the action is recorded, so receivers already see the new canUndo and canRedo.
//
// The undo queue keeps at most maxUndoActions steps: recording one more forgets the oldest, whose
// drawables stay painted as part of the painting's base, no longer undoable.
class PainterController : public QObject
{
    Q_OBJECT

public:
    static constexpr std::size_t maxUndoActions = 20000;

    static std::unique_ptr<PainterController> fromValue(const PainterControllerValue &value);

    // The controller of the nearest PainterControllerWidget among widget and its ancestors.
    static PainterController *of(const QWidget *widget);

    const PainterControllerValue &value() const { return m_value; }
    void setValue(const PainterControllerValue &value);

    void addDrawables(const DrawableList &drawables, bool newAction = true);
    bool replaceDrawable(const DrawablePtr &oldDrawable, const DrawablePtr &newDrawable);
    void groupDrawables();
    // Performs action, which must not be performed yet, and records it as a new step.
    void performAction(const ActionPtr &action);

    // Both emit actionFinished when there was a step to take.
    void undo();
    void redo();
    bool canUndo() const { return !m_undoQueue.empty(); }
    bool canRedo() const { return !m_redoQueue.empty(); }

    // Not an action: not recorded and untouched by undo and redo.
    void setBackground(const BackgroundDrawablePtr &background);

    const ObjectDrawablePtr &selectedObjectDrawable() const { return m_value.selectedObjectDrawable(); }
    void deselectObjectDrawable();

    // The regions a tap in fill mode fills: those of the line art shown over the painting. Null
    // (the default) while there is none, and a tap then fills nothing. Not an action.
    const std::shared_ptr<const LineArtRegions> &fillRegions() const { return m_fillRegions; }
    void setFillRegions(std::shared_ptr<const LineArtRegions> regions) { m_fillRegions = std::move(regions); }

    // The canvas view's zoom and pan, in view coordinates, applied over the fit of the content
    // into the view.
    QTransform zoomTransform() const { return m_zoomTransform; }
    void setZoomTransform(const QTransform &transform);

    // The painting's own size in content coordinates, which the canvas view scales to fit its
    // box, so that strokes keep their place on the picture whatever the view's size. Empty (the
    // default) lays the content out at the view's own size.
    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF &size);

    // Recorded actions, oldest first.
    const std::deque<ActionPtr> &undoQueue() const { return m_undoQueue; }
    const std::deque<ActionPtr> &redoQueue() const { return m_redoQueue; }

    // Replaces the drawables and both queues at once, as a stored painting comes back: not an
    // action, and valueChanged is emitted once. The undo queue's actions must be performed and the
    // redo queue's not; beyond maxUndoActions the oldest steps are forgotten. Settings, background,
    // selection, zoom and content size stay as they are.
    void restoreHistory(DrawableList drawables, std::deque<ActionPtr> undoQueue, std::deque<ActionPtr> redoQueue);

signals:
    void valueChanged();
    // A step the user took is complete: a stroke ended, a tap filled a region, or an undo or a redo
    // changed the painting. Never emitted while a stroke is still growing.
    void actionFinished();
    // The event channel; events sent while nothing is connected are dropped.
    void painterEvent(const scribbo::PainterEventPtr &event);
    void zoomTransformChanged();
    void contentSizeChanged();
    // The user took color from the painting (the eyedropper, or Alt+click); it is now the colour.
    void colorPicked(QRgb color);

private:
    friend class PaintingJournal;

    explicit PainterController(const PainterControllerValue &value);

    // undo and redo without announcing a finished step: what replaying a journal takes.
    bool stepBack();
    bool stepForward();
    void _addAction(const ActionPtr &action, bool newAction);
    void _mergeAction();
    // Runs operation with valueChanged held back until it has returned or thrown.
    template<class Operation>
    void announcingAfter(Operation &&operation);

    PainterControllerValue m_value;
    bool m_holdingNotifications = false;
    bool m_changedWhileHeld = false;
    QTransform m_zoomTransform;
    QSizeF m_contentSize;
    std::shared_ptr<const LineArtRegions> m_fillRegions;
    std::deque<ActionPtr> m_undoQueue;
    std::deque<ActionPtr> m_redoQueue;
};

} // namespace scribbo
