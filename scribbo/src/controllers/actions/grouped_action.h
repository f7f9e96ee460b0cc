#pragma once

#include "action.h"

#include <QList>

namespace scribbo {

// Several actions performed, undone and redone as one, oldest first.
class GroupedAction : public ControllerAction<void, void>
{
public:
    explicit GroupedAction(QList<ActionPtr> actions);

    const QList<ActionPtr> &actions() const { return m_actions; }

    // A group of previous followed by newer, merging newer into previous's last member when
    // previous is a group. The result is not performed and never contains groups built here.
    static std::shared_ptr<GroupedAction> from(const ActionPtr &previous, const ActionPtr &newer);

    // Its own description followed by its members' text forms in square brackets.
    QString toString() const override;

protected:
    void performStep(PainterController &controller) override;
    void unperformStep(PainterController &controller) override;
    ActionPtr mergeStep(const ActionPtr &previous) override;

private:
    const QList<ActionPtr> m_actions;
};

} // namespace scribbo
