#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

// A failure with a message, carried through futures (QException can cross threads).
class Failure : public QException
{
public:
    explicit Failure(const QString &message) : m_message(message.toUtf8()) {}
    const char *what() const noexcept override { return m_message.constData(); }
    void raise() const override { throw *this; }
    Failure *clone() const override { return new Failure(*this); }

private:
    QByteArray m_message;
};
