/*
 * Turns each database call into a job on a single worker thread and returns a future at once. The
 * public methods copy their arguments into a job for schedule(), which runs it on the session that
 * session() opens on demand. Results and exceptions both come back through the future.
 */
#include "services/sqlite/sqlite_connection.h"

#include "services/sqlite/sqlite_session.h"

#include <QPromise>

ThreadedSqliteConnection::ThreadedSqliteConnection(const QString &path, int version, SqliteService::CreateCallback onCreate,
                                   SqliteService::UpgradeCallback onUpgrade)
    : m_path(path)
    , m_version(version)
    , m_onCreate(std::move(onCreate))
    , m_onUpgrade(std::move(onUpgrade))
{
    // With one thread, jobs never overlap, so m_session needs no lock.
    m_thread.setMaxThreadCount(1);
    m_thread.setExpiryTimeout(-1);
    m_thread.setObjectName(QStringLiteral("SQLite ") + path);
}

ThreadedSqliteConnection::~ThreadedSqliteConnection()
{
    // Queued jobs still use the session, so it may be closed only after the last one has finished.
    m_thread.waitForDone();
    m_session.reset();
}

QString ThreadedSqliteConnection::path() const
{
    return m_path;
}

template<class T>
QFuture<T> ThreadedSqliteConnection::schedule(std::function<T(SqliteSession &)> work)
{
    // QPromise can only be moved, while the std::function holding the job must be copyable, hence
    // the shared pointer.
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    // The destructor waits for every queued operation, so `this` outlives each of them.
    m_thread.start([this, promise, work = std::move(work)] {
        try {
            if constexpr (std::is_void_v<T>)
                work(session());
            else
                promise->addResult(work(session()));
        } catch (...) {
            // session() is called inside the try as well, so a failed open reaches the caller
            // through the future too.
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

SqliteSession &ThreadedSqliteConnection::session()
{
    // When open throws, m_session stays null, which is what lets the next job try again.
    if (!m_session)
        m_session = SqliteSession::open(m_path, m_version, m_onCreate, m_onUpgrade);
    return *m_session;
}

QFuture<void> ThreadedSqliteConnection::execute(const QString &sql, const QVariantList &arguments)
{
    // Captured by value, since the caller's strings may be gone when the job runs.
    return schedule<void>([sql, arguments](SqliteSession &db) { db.execute(sql, arguments); });
}

QFuture<qint64> ThreadedSqliteConnection::insert(const QString &sql, const QVariantList &arguments)
{
    return schedule<qint64>([sql, arguments](SqliteSession &db) { return db.insert(sql, arguments); });
}

QFuture<int> ThreadedSqliteConnection::update(const QString &sql, const QVariantList &arguments)
{
    return schedule<int>([sql, arguments](SqliteSession &db) { return db.update(sql, arguments); });
}

QFuture<int> ThreadedSqliteConnection::remove(const QString &table, const QString &where, const QVariantList &whereArguments)
{
    return schedule<int>([table, where, whereArguments](SqliteSession &db) {
        return db.remove(table, where, whereArguments);
    });
}

QFuture<QList<SqliteRow>> ThreadedSqliteConnection::queryTable(const QString &table)
{
    return schedule<QList<SqliteRow>>([table](SqliteSession &db) { return db.queryTable(table); });
}

QFuture<QList<SqliteRow>> ThreadedSqliteConnection::query(const QString &sql, const QVariantList &arguments)
{
    return schedule<QList<SqliteRow>>([sql, arguments](SqliteSession &db) { return db.query(sql, arguments); });
}

QFuture<void> ThreadedSqliteConnection::transaction(std::function<void(SqliteExecutor &)> unit)
{
    // The whole unit is one job, so no other call on this connection runs between its statements.
    // The unit must not wait for a future of this connection: that job could only start after the
    // unit returns.
    return schedule<void>([unit = std::move(unit)](SqliteSession &db) { db.transaction(unit); });
}
