/*
 * Declares the undoable step that appends a fixed batch of drawables, with neither direction
 * returning a result.
 */
#pragma once

#include "../drawables/drawable_list.h"
#include "action.h"

namespace scribbo {

// Appends drawables; undoing removes them again.
class AddDrawablesAction : public ControllerAction<void, void>
{
public:
    explicit AddDrawablesAction(DrawableList drawables);

    const DrawableList &drawables() const { return m_drawables; }

    QString toString() const override;

protected:
    void performStep(PainterController &controller) override;
    void unperformStep(PainterController &controller) override;
    ActionPtr mergeStep(const ActionPtr &previous) override;

private:
    // Undo looks for exactly these entries, so the list must stay as it was when performed.
    const DrawableList m_drawables;
};

} // namespace scribbo
