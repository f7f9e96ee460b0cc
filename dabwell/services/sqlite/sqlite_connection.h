#pragma once

#include "platform/sqlite.h"

#include <QThreadPool>

class SqliteSession;

// One database file and the thread that owns its connection. Operations are queued to that thread
// and carried out one at a time, in the order they were issued; the file is opened by the first of
// them, and again by the next one after a failed open.
class ThreadedSqliteConnection final : public SqliteDatabase
{
public:
    ThreadedSqliteConnection(const QString &path, int version, SqliteService::CreateCallback onCreate,
                     SqliteService::UpgradeCallback onUpgrade = {});
    // Finishes the operations already queued, then closes the file.
    ~ThreadedSqliteConnection() override;

    QString path() const override;

    QFuture<void> execute(const QString &sql, const QVariantList &arguments = {}) override;
    QFuture<qint64> insert(const QString &sql, const QVariantList &arguments) override;
    QFuture<int> update(const QString &sql, const QVariantList &arguments) override;
    QFuture<int> remove(const QString &table, const QString &where, const QVariantList &whereArguments) override;
    QFuture<QList<SqliteRow>> queryTable(const QString &table) override;
    QFuture<QList<SqliteRow>> query(const QString &sql, const QVariantList &arguments) override;
    QFuture<void> transaction(std::function<void(SqliteExecutor &)> unit) override;

private:
    template<class T>
    QFuture<T> schedule(std::function<T(SqliteSession &)> work);
    // Only on the database thread.
    SqliteSession &session();

    const QString m_path;
    const int m_version;
    const SqliteService::CreateCallback m_onCreate;
    const SqliteService::UpgradeCallback m_onUpgrade;
    std::unique_ptr<SqliteSession> m_session;
    // A pool of one thread that never expires: the database thread.
    QThreadPool m_thread;
};
