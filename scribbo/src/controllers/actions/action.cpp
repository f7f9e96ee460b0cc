/*
 * Guards the alternation of perform and unperform, and wraps the per-kind merge step.
 */
#include "action.h"

namespace scribbo {

void ControllerActionBase::checkCanPerform() const
{
    if (m_performed)
        throw AlreadyPerformedError();
}

void ControllerActionBase::checkCanUnperform() const
{
    if (!m_performed)
        throw NotPerformedError();
}

ActionPtr ControllerActionBase::merge(const ActionPtr &previous)
{
    if (!m_performed || !previous || !previous->isPerformed())
        throw NotPerformedError();
    ActionPtr merged = mergeStep(previous);
    // A group newly built by mergeStep starts as not performed, though its members' changes are
    // already applied.
    merged->setPerformed(true);
    return merged;
}

} // namespace scribbo
