/*
 * Applies edits to a painting's value and keeps its undo and redo queues in step. An edit is an
 * action that is performed and then recorded, as a step of its own or merged into the one before
 * it. Undo and redo move an action from the back of one queue to the back of the other and run it.
 * While an edit runs, valueChanged is held back until the queues are updated too, so listeners
 * find value and history in agreement.
 */
#include "painter_controller.h"

#include "actions/add_drawables_action.h"
#include "actions/merge_drawables_action.h"
#include "actions/replace_drawable_action.h"
#include "events/selected_object_drawable_removed_event.h"

#include <utility>

namespace scribbo {

PainterControllerNotFoundError::PainterControllerNotFoundError()
    : std::logic_error("PainterController.of() called with a widget that is not inside a "
                       "PainterControllerWidget.")
{
}

PainterController::PainterController(const PainterControllerValue &value) : m_value(value) { }

std::unique_ptr<PainterController> PainterController::fromValue(const PainterControllerValue &value)
{
    return std::unique_ptr<PainterController>(new PainterController(value));
}

// The value is stored before any signal, so listeners read the new one. Setting an equal value is
// silent.
void PainterController::setValue(const PainterControllerValue &value)
{
    const bool changed = !(value == m_value);
    m_value = value;
    if (!changed)
        return;
    if (m_holdingNotifications)
        m_changedWhileHeld = true;
    else
        emit valueChanged();
}

// Runs operation and sends at most one valueChanged after it, however often the value changed. A
// nested call leaves the signal to the outermost one. If operation throws, a change already made
// is still announced before the exception goes on.
template<class Operation>
void PainterController::announcingAfter(Operation &&operation)
{
    const bool outermost = !m_holdingNotifications;
    m_holdingNotifications = true;
    const auto release = [this, outermost] {
        if (!outermost)
            return;
        m_holdingNotifications = false;
        // The flags are reset before the signal, so a listener that changes the value itself is
        // announced normally.
        if (std::exchange(m_changedWhileHeld, false))
            emit valueChanged();
    };
    try {
        operation();
    } catch (...) {
        release();
        throw;
    }
    release();
}

void PainterController::addDrawables(const DrawableList &drawables, bool newAction)
{
    const auto action = std::make_shared<AddDrawablesAction>(drawables);
    announcingAfter([&] {
        // Performing comes first: if it throws, nothing is recorded and the redo queue survives.
        action->perform(*this);
        _addAction(action, newAction);
    });
}

bool PainterController::replaceDrawable(const DrawablePtr &oldDrawable, const DrawablePtr &newDrawable)
{
    if (!newDrawable)
        throw std::invalid_argument("A drawable cannot be replaced by a null drawable.");
    const auto action = std::make_shared<ReplaceDrawableAction>(oldDrawable, newDrawable);
    bool replaced = false;
    announcingAfter([&] {
        // When the action reports no replacement, both queues stay as they are.
        replaced = action->perform(*this);
        // A replacement always joins the action before it, so a growing stroke stays one step.
        if (replaced)
            _addAction(action, false);
    });
    return replaced;
}

void PainterController::groupDrawables()
{
    const auto action = std::make_shared<MergeDrawablesAction>();
    announcingAfter([&] {
        action->perform(*this);
        _addAction(action, true);
    });
}

void PainterController::performAction(const ActionPtr &action)
{
    if (!action)
        throw std::invalid_argument("A null action cannot be performed.");
    announcingAfter([&] {
        action->performAny(*this);
        _addAction(action, true);
    });
}

// Merging comes before trimming, so an action that joins its predecessor does not push the oldest
// step out. The redo queue is cleared because its actions followed on from a state this edit has
// left.
void PainterController::_addAction(const ActionPtr &action, bool newAction)
{
    m_undoQueue.push_back(action);
    if (!newAction)
        _mergeAction();
    while (m_undoQueue.size() > maxUndoActions)
        m_undoQueue.pop_front();
    m_redoQueue.clear();
}

// Turns a queue of A, B, C into A and C.merge(B). A lone action has nothing to join and stays a
// step of its own.
void PainterController::_mergeAction()
{
    if (m_undoQueue.size() < 2)
        return;
    const ActionPtr newer = m_undoQueue.back();
    m_undoQueue.pop_back();
    const ActionPtr previous = m_undoQueue.back();
    m_undoQueue.pop_back();
    m_undoQueue.push_back(newer->merge(previous));
}

void PainterController::undo()
{
    if (stepBack())
        emit actionFinished();
}

void PainterController::redo()
{
    if (stepForward())
        emit actionFinished();
}

bool PainterController::stepBack()
{
    if (m_undoQueue.empty())
        return false;
    // The action changes queues before it changes the value, so listeners already see the new
    // canUndo and canRedo.
    const ActionPtr action = m_undoQueue.back();
    m_undoQueue.pop_back();
    m_redoQueue.push_back(action);
    try {
        action->unperformAny(*this);
    } catch (...) {
        // A failed step returns the action to the queue it came from, so both queues are as they
        // were before the call.
        m_redoQueue.pop_back();
        m_undoQueue.push_back(action);
        throw;
    }
    return true;
}

// The mirror of stepBack: with A to undo and B, C to redo, C is performed and the queues become A,
// C and B. The back of the redo queue is the action undone last.
bool PainterController::stepForward()
{
    if (m_redoQueue.empty())
        return false;
    const ActionPtr action = m_redoQueue.back();
    m_redoQueue.pop_back();
    m_undoQueue.push_back(action);
    try {
        action->performAny(*this);
    } catch (...) {
        m_undoQueue.pop_back();
        m_redoQueue.push_back(action);
        throw;
    }
    return true;
}

void PainterController::restoreHistory(DrawableList drawables, std::deque<ActionPtr> undoQueue,
                                       std::deque<ActionPtr> redoQueue)
{
    // Both queues are checked before anything is assigned, so a refused history leaves the
    // controller unchanged.
    for (const ActionPtr &action : undoQueue) {
        if (!action || !action->isPerformed())
            throw std::invalid_argument("Every action of a restored undo queue must be performed.");
    }
    for (const ActionPtr &action : redoQueue) {
        if (!action || action->isPerformed())
            throw std::invalid_argument("No action of a restored redo queue may be performed.");
    }
    // A history over the limit loses its oldest steps, as in _addAction.
    while (undoQueue.size() > maxUndoActions)
        undoQueue.pop_front();
    m_undoQueue = std::move(undoQueue);
    m_redoQueue = std::move(redoQueue);
    // Announced even when the drawables are the same, since canUndo and canRedo may have changed.
    m_value = m_value.copyWith(PainterControllerValue::Changes().withDrawables(std::move(drawables)));
    if (m_holdingNotifications)
        m_changedWhileHeld = true;
    else
        emit valueChanged();
}

void PainterController::setBackground(const BackgroundDrawablePtr &background)
{
    setValue(m_value.copyWith(PainterControllerValue::Changes().withBackground(background)));
}

void PainterController::deselectObjectDrawable()
{
    if (!m_value.selectedObjectDrawable())
        return;
    emit painterEvent(std::make_shared<SelectedObjectDrawableRemovedEvent>());
    // Asked again because a listener may have cleared the selection while handling the event.
    if (m_value.selectedObjectDrawable())
        setValue(m_value.copyWith(PainterControllerValue::Changes().withSelectedObjectDrawable(nullptr)));
}

void PainterController::setContentSize(const QSizeF &size)
{
    // QSizeF compares approximately, so a difference of mere rounding neither replaces the size
    // nor sends a signal.
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    emit contentSizeChanged();
}

void PainterController::setZoomTransform(const QTransform &transform)
{
    if (transform == m_zoomTransform)
        return;
    m_zoomTransform = transform;
    emit zoomTransformChanged();
}

} // namespace scribbo
