#pragma once

#include "platform/sqlite.h"

#include <QHash>
#include <QMutex>

class ThreadedSqliteConnection;

// SQLite on the system's library: one connection, with its own thread, per database file.
class HostSqliteService final : public SqliteService
{
    Q_OBJECT
public:
    explicit HostSqliteService(const QString &databaseDirectory = standardDatabaseDirectory(),
                               QObject *parent = nullptr);

    // The "databases" folder of the application's data directory.
    static QString standardDatabaseDirectory();

    QString defaultDatabaseDirectory() const override;
    std::shared_ptr<SqliteDatabase> openDatabase(const QString &path, int version,
                                                 CreateCallback onCreate,
                                                 UpgradeCallback onUpgrade = {}) override;

private:
    const QString m_databaseDirectory;
    QMutex m_mutex;
    // Handles own their connection; an entry lives as long as some handle does.
    QHash<QString, std::weak_ptr<ThreadedSqliteConnection>> m_connections;
};
