/*
 * Treats a run of actions as one undoable step: performed in order, undone in reverse. Merging
 * joins two neighbours where they meet, the last member of the older side and the first of the
 * newer, and splices the outcome in flat when it is itself a group.
 */
#include "grouped_action.h"

#include <QStringList>

namespace scribbo {

namespace {

// The members that stand for action inside a group: a group's own members, or the action.
QList<ActionPtr> membersOf(const ActionPtr &action)
{
    if (const auto group = std::dynamic_pointer_cast<GroupedAction>(action))
        return group->actions();
    return { action };
}

} // namespace

GroupedAction::GroupedAction(QList<ActionPtr> actions) : m_actions(std::move(actions)) { }

std::shared_ptr<GroupedAction> GroupedAction::from(const ActionPtr &previous, const ActionPtr &newer)
{
    const auto previousGroup = std::dynamic_pointer_cast<GroupedAction>(previous);
    if (!previousGroup)
        return std::make_shared<GroupedAction>(QList<ActionPtr> { previous, newer });
    if (previousGroup->m_actions.isEmpty())
        return std::make_shared<GroupedAction>(membersOf(newer));
    // The newer action is merged with the last member only. With [A, B] and a newer C whose merge
    // with B gives the group [B, C], the result is [A, B, C]. That merge throws NotPerformedError
    // unless both are performed.
    QList<ActionPtr> members = previousGroup->m_actions.first(previousGroup->m_actions.size() - 1);
    members.append(membersOf(newer->merge(previousGroup->m_actions.last())));
    return std::make_shared<GroupedAction>(members);
}

void GroupedAction::performStep(PainterController &controller)
{
    for (const ActionPtr &action : m_actions)
        action->performAny(controller);
}

void GroupedAction::unperformStep(PainterController &controller)
{
    // Later members may build on what earlier ones changed, so the last one performed is undone
    // first.
    for (auto action = m_actions.crbegin(); action != m_actions.crend(); ++action)
        (*action)->unperformAny(controller);
}

ActionPtr GroupedAction::mergeStep(const ActionPtr &previous)
{
    // An empty group adds nothing, so the other side is returned as it is, without a new group.
    if (m_actions.isEmpty())
        return previous;
    QList<ActionPtr> rest;
    ActionPtr last = previous;
    if (const auto previousGroup = std::dynamic_pointer_cast<GroupedAction>(previous)) {
        if (previousGroup->m_actions.isEmpty())
            return shared_from_this();
        rest = previousGroup->m_actions.first(previousGroup->m_actions.size() - 1);
        last = previousGroup->m_actions.last();
    }
    QList<ActionPtr> members = rest;
    // For [A, B] followed by [C, D], rest is [A] and C merges with B. If that gives [B, C], the
    // members become [A, B, C, D].
    members.append(membersOf(m_actions.first()->merge(last)));
    members.append(m_actions.sliced(1));
    return std::make_shared<GroupedAction>(members);
}

QString GroupedAction::toString() const
{
    QStringList members;
    for (const ActionPtr &action : m_actions)
        members.append(action->toString());
    return QStringLiteral("GroupedAction[") + members.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace scribbo
