#pragma once

#include "../drawables/drawable.h"
#include "action.h"

namespace scribbo {

// Puts newDrawable where oldDrawable is; both results tell whether the drawable to be replaced
// was found.
class ReplaceDrawableAction : public ControllerAction<bool, bool>
{
public:
    ReplaceDrawableAction(DrawablePtr oldDrawable, DrawablePtr newDrawable);

    const DrawablePtr &oldDrawable() const { return m_oldDrawable; }
    const DrawablePtr &newDrawable() const { return m_newDrawable; }

    QString toString() const override;

protected:
    bool performStep(PainterController &controller) override;
    bool unperformStep(PainterController &controller) override;
    ActionPtr mergeStep(const ActionPtr &previous) override;

private:
    static bool replace(PainterController &controller, const DrawablePtr &from, const DrawablePtr &to);

    const DrawablePtr m_oldDrawable;
    const DrawablePtr m_newDrawable;
};

} // namespace scribbo
