/*
 * Hands out one shared connection per database file, found through a mutex-guarded table of weak
 * references keyed by the resolved path.
 */
#include "services/sqlite/host_sqlite_service.h"

#include "services/sqlite/sqlite_connection.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// One key per file, however the path was written.
QString fileKey(const QString &path)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    // A file that does not exist yet has no canonical path, so its cleaned absolute path is the
    // key: "/a/x/../b.db" gives "/a/b.db".
    return canonical.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : canonical;
}
} // namespace

HostSqliteService::HostSqliteService(const QString &databaseDirectory, QObject *parent)
    : SqliteService(parent)
    , m_databaseDirectory(databaseDirectory)
{
}

QString HostSqliteService::standardDatabaseDirectory()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("databases"));
}

QString HostSqliteService::defaultDatabaseDirectory() const
{
    return m_databaseDirectory;
}

std::shared_ptr<SqliteDatabase> HostSqliteService::openDatabase(const QString &path, int version,
                                                                CreateCallback onCreate,
                                                                UpgradeCallback onUpgrade)
{
    const QString key = fileKey(path);
    const QMutexLocker locker(&m_mutex);
    // While a handle lives, later callers share it, and the version and callbacks they pass go
    // unused.
    if (auto open = m_connections.value(key).lock())
        return open;
    // Drops entries whose last handle is gone, so the table does not grow with every file ever
    // opened.
    m_connections.removeIf([](const auto &entry) { return entry.value().expired(); });
    auto connection = std::make_shared<ThreadedSqliteConnection>(path, version, std::move(onCreate), std::move(onUpgrade));
    m_connections.insert(key, connection);
    return connection;
}
