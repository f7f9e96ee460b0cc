/*
 * Replaces the controller's list of drawables with a single group that holds them, and on undo
 * puts the members back in its place. Both steps build a new value and hand it to the controller
 * through setValue. Merging with an earlier action is left to GroupedAction.
 */
#include "merge_drawables_action.h"

#include "../drawables/grouped_drawable.h"
#include "../painter_controller.h"
#include "grouped_action.h"

namespace scribbo {

QString MergeDrawablesAction::toString() const
{
    return QStringLiteral("MergeDrawablesAction");
}

void MergeDrawablesAction::performStep(PainterController &controller)
{
    const PainterControllerValue &value = controller.value();
    const auto group = std::make_shared<GroupedDrawable>(value.drawables());
    controller.setValue(value.copyWith(PainterControllerValue::Changes().withDrawables(DrawableList { group })));
    controller.deselectObjectDrawable();
}

void MergeDrawablesAction::unperformStep(PainterController &controller)
{
    const PainterControllerValue &value = controller.value();
    const DrawableList drawables = value.drawables();
    if (drawables.isEmpty())
        return;
    // Undo relies on the group being last. If another drawable stands there, nothing changes.
    const auto group = std::dynamic_pointer_cast<const GroupedDrawable>(drawables.last());
    if (!group)
        return;
    // Drawables before the group stay in front, so X, G(A, B) becomes X, A, B.
    const DrawableList ungrouped = drawables.removedAt(drawables.size() - 1).appended(group->drawables());
    controller.setValue(value.copyWith(PainterControllerValue::Changes().withDrawables(ungrouped)));
}

ActionPtr MergeDrawablesAction::mergeStep(const ActionPtr &previous)
{
    return GroupedAction::from(previous, shared_from_this());
}

} // namespace scribbo
