#include "services/desktop_preferences.h"

#include <QSettings>
#include <QStandardPaths>
#include <QtConcurrent>

DesktopPreferences::DesktopPreferences(QString filePath, QObject *parent)
    : PreferenceStore(parent)
    , m_filePath(std::move(filePath))
{
    m_worker.setMaxThreadCount(1);
}

QString DesktopPreferences::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/preferences.ini");
}

QFuture<QHash<QString, QString>> DesktopPreferences::load()
{
    return QtConcurrent::run(&m_worker, [path = m_filePath] {
        QSettings settings(path, QSettings::IniFormat);
        QHash<QString, QString> entries;
        for (const QString &key : settings.allKeys())
            entries.insert(key, settings.value(key).toString());
        return entries;
    });
}

QFuture<bool> DesktopPreferences::setString(const QString &key, const QString &value)
{
    return QtConcurrent::run(&m_worker, [path = m_filePath, key, value] {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(key, value);
        settings.sync();
        return settings.status() == QSettings::NoError;
    });
}
