#pragma once

#include "platform/sqlite.h"

#include <memory>

struct sqlite3;

// An open SQLite connection, used only on its database's thread.
class SqliteSession final : public SqliteExecutor
{
public:
    // Opens the file at path, creating it (and its directory) when missing. A new file (schema
    // version 0) gets onCreate and then version, in one transaction; a file of an older version
    // gets onUpgrade and then version, likewise. A file that is not an SQLite database, or a path
    // that is a symbolic link, is refused without being written to. The connection writes ahead
    // (WAL), syncs every commit, waits a few seconds for another connection's lock and never runs
    // functions that the schema itself names. Throws SqliteError.
    static std::unique_ptr<SqliteSession> open(const QString &path, int version,
                                               const SqliteService::CreateCallback &onCreate,
                                               const SqliteService::UpgradeCallback &onUpgrade = {});

    void execute(const QString &sql, const QVariantList &arguments = {}) override;
    qint64 insert(const QString &sql, const QVariantList &arguments) override;
    int update(const QString &sql, const QVariantList &arguments) override;
    int remove(const QString &table, const QString &where, const QVariantList &whereArguments) override;
    QList<SqliteRow> queryTable(const QString &table) override;
    QList<SqliteRow> query(const QString &sql, const QVariantList &arguments) override;

    // Runs unit between BEGIN and COMMIT; rolls back and rethrows when it throws.
    void transaction(const std::function<void(SqliteExecutor &)> &unit);

private:
    struct Closer
    {
        void operator()(sqlite3 *db) const;
    };

    explicit SqliteSession(sqlite3 *db);

    int schemaVersion();
    void create(int version, const SqliteService::CreateCallback &onCreate);
    void upgrade(int from, int to, const SqliteService::UpgradeCallback &onUpgrade);
    void configure();

    std::unique_ptr<sqlite3, Closer> m_db;
};
