#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

// Records the messages written while it lives, and still hands each one on, so QTest's own checks
// (ignoreMessage) keep working. Lets a test wait for a log line that comes some turns later.
class LogWatch
{
public:
    LogWatch();
    ~LogWatch();

    bool contains(const QString &message) const;
    // Every message so far, oldest first.
    QStringList messages() const;

private:
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QtMessageHandler m_previous;
    mutable QMutex m_mutex;
    QStringList m_messages;
};
