/*
 * Adds a batch of drawables to the end of the controller's list and takes the same batch out again
 * on undo. Both directions build a changed copy of the controller's value and hand it to setValue.
 */
#include "add_drawables_action.h"

#include "../painter_controller.h"
#include "grouped_action.h"

namespace scribbo {

AddDrawablesAction::AddDrawablesAction(DrawableList drawables) : m_drawables(std::move(drawables)) { }

QString AddDrawablesAction::toString() const
{
    return QStringLiteral("AddDrawablesAction");
}

void AddDrawablesAction::performStep(PainterController &controller)
{
    const PainterControllerValue &value = controller.value();
    controller.setValue(value.copyWith(PainterControllerValue::Changes().withDrawables(value.drawables().appended(m_drawables))));
}

void AddDrawablesAction::unperformStep(PainterController &controller)
{
    const PainterControllerValue &value = controller.value();
    DrawableList drawables = value.drawables();
    // Searching from the end takes the appended copy, not an equal earlier one: undoing [A] on [A,
    // B, A] leaves [A, B]. A drawable no longer in the list is skipped.
    for (qsizetype index = m_drawables.size() - 1; index >= 0; --index) {
        const qsizetype found = drawables.lastIndexOf(m_drawables.rawAt(index));
        if (found >= 0)
            drawables = drawables.removedAt(found);
    }
    controller.setValue(value.copyWith(PainterControllerValue::Changes().withDrawables(drawables)));
}

ActionPtr AddDrawablesAction::mergeStep(const ActionPtr &previous)
{
    return GroupedAction::from(previous, shared_from_this());
}

} // namespace scribbo
