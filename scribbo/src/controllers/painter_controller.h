#pragma once

#include "actions/action.h"
#include "events/painter_event.h"
#include "painter_controller_value.h"

#include <QObject>
#include <QTransform>

#include <deque>
#include <memory>
#include <stdexcept>

class QWidget;

namespace scribbo {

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
// value is replaced by an unequal one.
class PainterController : public QObject
{
    Q_OBJECT

public:
    static std::unique_ptr<PainterController> fromValue(const PainterControllerValue &value);

    // The controller of the nearest PainterControllerWidget among widget and its ancestors.
    static PainterController *of(const QWidget *widget);

    const PainterControllerValue &value() const { return m_value; }
    void setValue(const PainterControllerValue &value);

    void addDrawables(const DrawableList &drawables, bool newAction = true);
    bool replaceDrawable(const DrawablePtr &oldDrawable, const DrawablePtr &newDrawable);
    void groupDrawables();

    void undo();
    void redo();
    bool canUndo() const { return !m_undoQueue.empty(); }
    bool canRedo() const { return !m_redoQueue.empty(); }

    // Not an action: not recorded and untouched by undo and redo.
    void setBackground(const BackgroundDrawablePtr &background);

    const ObjectDrawablePtr &selectedObjectDrawable() const { return m_value.selectedObjectDrawable(); }
    void deselectObjectDrawable();

    // The canvas view's zoom and pan, from content to view coordinates.
    QTransform zoomTransform() const { return m_zoomTransform; }
    void setZoomTransform(const QTransform &transform);

    // Recorded actions, oldest first.
    const std::deque<ActionPtr> &undoQueue() const { return m_undoQueue; }
    const std::deque<ActionPtr> &redoQueue() const { return m_redoQueue; }

signals:
    void valueChanged();
    // The event channel; events sent while nothing is connected are dropped.
    void painterEvent(const scribbo::PainterEventPtr &event);
    void zoomTransformChanged();

private:
    explicit PainterController(const PainterControllerValue &value);

    void _addAction(const ActionPtr &action, bool newAction);
    void _mergeAction();

    PainterControllerValue m_value;
    QTransform m_zoomTransform;
    std::deque<ActionPtr> m_undoQueue;
    std::deque<ActionPtr> m_redoQueue;
};

} // namespace scribbo
