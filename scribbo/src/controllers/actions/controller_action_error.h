#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace scribbo {

// Base of the errors raised by misusing an undoable action.
class ControllerActionError : public std::exception
{
public:
    explicit ControllerActionError(QString message);

    const QString &message() const { return m_message; }
    // "ControllerActionException: " followed by the message.
    QString toString() const;
    const char *what() const noexcept override { return m_text.constData(); }

private:
    QString m_message;
    QByteArray m_text;
};

class AlreadyPerformedError : public ControllerActionError
{
public:
    AlreadyPerformedError();
};

class NotPerformedError : public ControllerActionError
{
public:
    NotPerformedError();
};

} // namespace scribbo
