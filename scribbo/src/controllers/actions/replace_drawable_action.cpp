/*
 * Swaps one drawable for another at the same place in the list, and undoes this by swapping back.
 * Both directions run through replace, which returns false and changes nothing when the drawable
 * to be replaced is not there. When the previous action touched the same drawable, mergeStep folds
 * the two into one; otherwise it groups them.
 */
#include "replace_drawable_action.h"

#include "../drawables/object_drawable.h"
#include "../painter_controller.h"
#include "add_drawables_action.h"
#include "grouped_action.h"

namespace scribbo {

ReplaceDrawableAction::ReplaceDrawableAction(DrawablePtr oldDrawable, DrawablePtr newDrawable)
    : m_oldDrawable(std::move(oldDrawable)), m_newDrawable(std::move(newDrawable))
{
}

QString ReplaceDrawableAction::toString() const
{
    return QStringLiteral("ReplaceDrawableAction");
}

bool ReplaceDrawableAction::replace(PainterController &controller, const DrawablePtr &from,
                                    const DrawablePtr &to)
{
    const PainterControllerValue &value = controller.value();
    const DrawableList drawables = value.drawables();
    // The drawable is looked up by its pointer, so an equal copy does not count.
    const qsizetype index = drawables.indexOf(from.get());
    if (index < 0)
        return false;
    // Settled before setValue, since value may refer to the state which that call replaces.
    const bool wasSelected = value.selectedObjectDrawable() && value.selectedObjectDrawable().get() == from.get();
    const ObjectDrawablePtr selected = wasSelected ? value.selectedObjectDrawable() : nullptr;
    controller.setValue(value.copyWith(PainterControllerValue::Changes()
                                               .withDrawables(drawables.replacedAt(index, to))
                                               .withSelectedObjectDrawable(selected)));
    if (wasSelected)
        controller.deselectObjectDrawable();
    return true;
}

bool ReplaceDrawableAction::performStep(PainterController &controller)
{
    return replace(controller, m_oldDrawable, m_newDrawable);
}

bool ReplaceDrawableAction::unperformStep(PainterController &controller)
{
    return replace(controller, m_newDrawable, m_oldDrawable);
}

ActionPtr ReplaceDrawableAction::mergeStep(const ActionPtr &previous)
{
    // A stroke's first addition followed by its growth: one addition of the grown stroke.
    if (const auto addition = std::dynamic_pointer_cast<AddDrawablesAction>(previous)) {
        const DrawableList &added = addition->drawables();
        // Only the last added drawable counts: adding A, S1 and then replacing S1 by S2 becomes
        // adding A, S2.
        if (!added.isEmpty() && added.rawAt(added.size() - 1) == m_oldDrawable.get())
            return std::make_shared<AddDrawablesAction>(added.replacedAt(added.size() - 1, m_newDrawable));
    }
    // Two replacements in a row: one replacement from the first old to the last new drawable.
    if (const auto replacement = std::dynamic_pointer_cast<ReplaceDrawableAction>(previous)) {
        // A to B followed by B to C becomes A to C, so one undo brings A back.
        if (replacement->m_newDrawable.get() == m_oldDrawable.get())
            return std::make_shared<ReplaceDrawableAction>(replacement->m_oldDrawable, m_newDrawable);
    }
    return GroupedAction::from(previous, shared_from_this());
}

} // namespace scribbo
