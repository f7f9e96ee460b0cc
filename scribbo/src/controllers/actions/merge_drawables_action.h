#pragma once

#include "action.h"

namespace scribbo {

// Groups the whole list of drawables into one group; undoing ungroups the last group again.
class MergeDrawablesAction : public ControllerAction<void, void>
{
public:
    MergeDrawablesAction() = default;

    QString toString() const override;

protected:
    void performStep(PainterController &controller) override;
    void unperformStep(PainterController &controller) override;
    ActionPtr mergeStep(const ActionPtr &previous) override;
};

} // namespace scribbo
