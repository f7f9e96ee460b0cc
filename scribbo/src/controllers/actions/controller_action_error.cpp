/*
 * Builds the fixed messages of the action errors and their prefixed text form.
 */
#include "controller_action_error.h"

namespace scribbo {

// m_message must be declared before m_text, since toString() reads it here. The UTF-8 copy is kept
// because what() returns a pointer into it.
ControllerActionError::ControllerActionError(QString message)
    : m_message(std::move(message)), m_text(toString().toUtf8())
{
}

QString ControllerActionError::toString() const
{
    return QStringLiteral("ControllerActionException: ") + m_message;
}

AlreadyPerformedError::AlreadyPerformedError()
    : ControllerActionError(QStringLiteral(
            "This action cannot be performed or merged because it already has been performed."))
{
}

NotPerformedError::NotPerformedError()
    : ControllerActionError(
            QStringLiteral("This action cannot be un-performed because it wasn't performed."))
{
}

} // namespace scribbo
