/*
 * Writes log lines that name the reporting object through Qt's message functions; one process-wide
 * switch silences the info lines and leaves errors alone.
 */
#include "framework/log.h"

#include <QDebug>
#include <QMetaObject>
#include <QObject>

namespace {
bool s_infoEnabled = true;

QString line(const char *prefix, const QObject *reporter, const QString &message)
{
    // All four values go in with one arg() call, so a "%1" inside the message stays as it is.
    // Without a reporter, an info message "x" reads "Info: null Instance of 'null' x".
    return QStringLiteral("%1: %2 %3 %4").arg(QLatin1String(prefix), Log::typeName(reporter), Log::textForm(reporter), message);
}
} // namespace

namespace Log {
QString typeName(const QObject *reporter)
{
    return reporter ? QString::fromLatin1(reporter->metaObject()->className()) : QStringLiteral("null");
}

QString textForm(const QObject *reporter)
{
    return QStringLiteral("Instance of '%1'").arg(typeName(reporter));
}

void error(const QObject *reporter, const QString &message)
{
    qCritical().noquote() << line("Error", reporter, message);
}

void info(const QObject *reporter, const QString &message)
{
    if (s_infoEnabled)
        qInfo().noquote() << line("Info", reporter, message);
}

void unhandled(const QString &message)
{
    qCritical().noquote() << QStringLiteral("Unhandled error: %1").arg(message);
}

void setInfoEnabled(bool enabled)
{
    s_infoEnabled = enabled;
}

bool infoEnabled()
{
    return s_infoEnabled;
}
} // namespace Log
