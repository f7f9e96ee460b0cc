/*
 * Records Qt's messages for as long as a LogWatch lives: the static handler finds the live
 * instance through s_watch, stores the text under its mutex and calls the handler that was
 * installed before.
 */
#include "log_watch.h"

namespace {
LogWatch *s_watch = nullptr;
}

LogWatch::LogWatch()
{
    // Set before the handler is installed, since record follows the pointer without a check.
    s_watch = this;
    m_previous = qInstallMessageHandler(&LogWatch::record);
}

LogWatch::~LogWatch()
{
    qInstallMessageHandler(m_previous);
    s_watch = nullptr;
}

bool LogWatch::contains(const QString &message) const
{
    const QMutexLocker lock(&m_mutex);
    return m_messages.contains(message);
}

QStringList LogWatch::messages() const
{
    const QMutexLocker lock(&m_mutex);
    return m_messages;
}

void LogWatch::record(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        const QMutexLocker lock(&s_watch->m_mutex);
        s_watch->m_messages.append(message);
    }
    s_watch->m_previous(type, context, message);
}
