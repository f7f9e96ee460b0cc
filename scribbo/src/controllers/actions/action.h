#pragma once

#include "controller_action_error.h"

#include <QString>

#include <memory>

namespace scribbo {

class PainterController;
class ControllerActionBase;
using ActionPtr = std::shared_ptr<ControllerActionBase>;

// An undoable change of the controller's drawables. An action starts not performed; perform and
// unperform must alternate, and merging needs both actions performed.
//
// Each public operation checks the performed flag and then calls its per-kind step:
// performStep, unperformStep or mergeStep.
class ControllerActionBase : public std::enable_shared_from_this<ControllerActionBase>
{
public:
    virtual ~ControllerActionBase() = default;
    ControllerActionBase(const ControllerActionBase &) = delete;
    ControllerActionBase &operator=(const ControllerActionBase &) = delete;

    bool isPerformed() const { return m_performed; }

    // Perform and unperform with the result dropped, for holders of actions of any kind.
    virtual void performAny(PainterController &controller) = 0;
    virtual void unperformAny(PainterController &controller) = 0;

    // Merges this action with previous, the action recorded just before it. The result is
    // performed; it may be a new action or one of the two.
    ActionPtr merge(const ActionPtr &previous);

    // The action's text form: the description of its kind.
    virtual QString toString() const = 0;

protected:
    ControllerActionBase() = default;

    virtual ActionPtr mergeStep(const ActionPtr &previous) = 0;

    void checkCanPerform() const;
    void checkCanUnperform() const;
    void setPerformed(bool performed) { m_performed = performed; }

private:
    // A stored history comes back with each action already in the state it was saved in, without
    // running it again.
    friend class PaintingCodec;

    bool m_performed = false;
};

// An action whose perform and unperform give results of the given types.
template<typename PerformResult, typename UnperformResult>
class ControllerAction : public ControllerActionBase
{
public:
    PerformResult perform(PainterController &controller)
    {
        checkCanPerform();
        if constexpr (std::is_void_v<PerformResult>) {
            performStep(controller);
            setPerformed(true);
        } else {
            PerformResult result = performStep(controller);
            setPerformed(true);
            return result;
        }
    }

    UnperformResult unperform(PainterController &controller)
    {
        checkCanUnperform();
        if constexpr (std::is_void_v<UnperformResult>) {
            unperformStep(controller);
            setPerformed(false);
        } else {
            UnperformResult result = unperformStep(controller);
            setPerformed(false);
            return result;
        }
    }

    void performAny(PainterController &controller) override { perform(controller); }
    void unperformAny(PainterController &controller) override { unperform(controller); }

protected:
    virtual PerformResult performStep(PainterController &controller) = 0;
    virtual UnperformResult unperformStep(PainterController &controller) = 0;
};

} // namespace scribbo
