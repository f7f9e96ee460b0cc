/*
 * Formats log lines and writes them through Qt's message logging: errors and unhandled failures as
 * critical, information only while a process-wide switch is on. error and info share one line
 * builder, which accepts a null reporter. excerpt is a separate step that callers apply to foreign
 * text before they put it in a message.
 */
#include "framework/core/log.h"

#include <QDebug>
#include <QMetaObject>
#include <QObject>

namespace {
bool s_infoEnabled = true;

QString line(const char *prefix, const QObject *reporter, const QString &message)
{
    // A single arg call fills all four places in one pass, so a "%1" inside the message stays as
    // it is.
    return QStringLiteral("%1: %2 %3 %4").arg(QLatin1String(prefix), Log::typeName(reporter), Log::textForm(reporter), message);
}
} // namespace

namespace Log {
QString typeName(const QObject *reporter)
{
    // A class without Q_OBJECT reports the name of its nearest base that has it.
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

QString excerpt(const QString &text, qsizetype maxLength)
{
    qsizetype kept = qMin(text.size(), maxLength);
    // A surrogate pair is not split: with a limit of 200 and a pair at indexes 199 and 200, kept
    // drops to 199 and the whole character is left out.
    if (kept < text.size() && kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    QString fitted;
    fitted.reserve(kept + 32);
    for (qsizetype i = 0; i < kept; ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'\n': fitted += QLatin1String("\\n"); break;
        case u'\r': fitted += QLatin1String("\\r"); break;
        case u'\t': fitted += QLatin1String("\\t"); break;
        default:
            // C0 and C1 controls, DEL, and the Unicode line and paragraph separators.
            if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029)
                fitted += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
            else
                fitted += QChar(c);
        }
    }
    if (kept < text.size())
        fitted += QStringLiteral("... [%1 more characters]").arg(text.size() - kept);
    return fitted;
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
