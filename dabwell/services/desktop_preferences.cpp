/*
 * Keeps string preferences in an INI file. The constructor reads the file into memory, and load()
 * answers from that copy, which later writes leave unchanged.
 */
#include "services/desktop_preferences.h"

#include <QSettings>
#include <QStandardPaths>
#include <QtConcurrent>

DesktopPreferences::DesktopPreferences(QString filePath, QObject *parent)
    : PreferenceStore(parent)
    , m_filePath(std::move(filePath))
{
    // A single thread is what keeps the writes in order.
    m_worker.setMaxThreadCount(1);
    const QSettings settings(m_filePath, QSettings::IniFormat);
    for (const QString &key : settings.allKeys())
        m_loaded.insert(key, settings.value(key).toString());
}

QString DesktopPreferences::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/preferences.ini");
}

QFuture<QHash<QString, QString>> DesktopPreferences::load()
{
    return QtFuture::makeReadyFuture(m_loaded);
}

QFuture<bool> DesktopPreferences::setString(const QString &key, const QString &value)
{
    // The path, key and value are captured as copies, so the task touches no member from the
    // worker thread.
    return QtConcurrent::run(&m_worker, [path = m_filePath, key, value] {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(key, value);
        // Forces the write now, so that the status below covers it.
        settings.sync();
        return settings.status() == QSettings::NoError;
    });
}
