#pragma once

#include "platform/services.h"

#include <QThreadPool>

// Preferences in an INI file of the user's configuration directory. The few entries are read once,
// when the store is created before the window's first frame, so the stored language is in memory
// when the home screen asks for it. Writes go to the file off the user-interface thread, one at a
// time in the order asked, so the last write wins.
class DesktopPreferences : public PreferenceStore
{
    Q_OBJECT
public:
    explicit DesktopPreferences(QString filePath, QObject *parent = nullptr);

    // The file in the user's standard configuration directory.
    static QString defaultFilePath();

    QFuture<QHash<QString, QString>> load() override;
    QFuture<bool> setString(const QString &key, const QString &value) override;

private:
    QString m_filePath;
    QThreadPool m_worker;
    QHash<QString, QString> m_loaded;
};
