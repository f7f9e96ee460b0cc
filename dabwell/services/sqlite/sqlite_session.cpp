#include "services/sqlite/sqlite_session.h"

#include "services/sqlite/sqlite_statement.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace {
// Long enough to ride out another connection's write, short enough that a user waits on an error
// rather than on a program that seems stuck.
constexpr int busyTimeoutMs = 5000;

QString quotedIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void setVersion(SqliteExecutor &db, int version)
{
    // PRAGMA takes no bound parameters; version is a number from the program itself.
    db.execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}
} // namespace

std::unique_ptr<SqliteSession> SqliteSession::open(const QString &path, int version,
                                                   const SqliteService::CreateCallback &onCreate,
                                                   const SqliteService::UpgradeCallback &onUpgrade)
{
    if (path.isEmpty())
        throw SqliteError(QStringLiteral("No database path given"), SQLITE_CANTOPEN);
    QDir().mkpath(QFileInfo(path).absolutePath());

    sqlite3 *db = nullptr;
    const int code = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    std::unique_ptr<SqliteSession> session(new SqliteSession(db));
    if (code != SQLITE_OK) {
        throw SqliteError(QStringLiteral("Cannot open database %1: %2")
                              .arg(path, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code))),
                          code);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);

    // Reading the version is the first access to the file's header: a file that is not a
    // database fails here, before anything could be written to it.
    int current = 0;
    try {
        current = session->schemaVersion();
        session->configure();
    } catch (const SqliteError &error) {
        throw SqliteError(QStringLiteral("Cannot open database %1: %2").arg(path, error.message()),
                          error.code());
    }
    if (current == 0)
        session->create(version, onCreate);
    else if (current < version)
        session->upgrade(current, version, onUpgrade);
    return session;
}

SqliteSession::SqliteSession(sqlite3 *db)
    : m_db(db)
{
}

void SqliteSession::Closer::operator()(sqlite3 *db) const
{
    sqlite3_close_v2(db);
}

int SqliteSession::schemaVersion()
{
    const QList<SqliteRow> rows = SqliteStatement(m_db.get(), QStringLiteral("PRAGMA user_version"), {}).rows();
    return rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("user_version")).toInt();
}

void SqliteSession::configure()
{
    execute(QStringLiteral("PRAGMA trusted_schema = OFF"));
    // journal_mode answers with the mode it set, so it is read like a query.
    query(QStringLiteral("PRAGMA journal_mode = WAL"), {});
    // With a write-ahead log, FULL syncs the log at every commit: a commit survives a power cut.
    execute(QStringLiteral("PRAGMA synchronous = FULL"));
}

void SqliteSession::create(int version, const SqliteService::CreateCallback &onCreate)
{
    transaction([&](SqliteExecutor &db) {
        if (onCreate)
            onCreate(db, version);
        setVersion(db, version);
    });
}

void SqliteSession::upgrade(int from, int to, const SqliteService::UpgradeCallback &onUpgrade)
{
    transaction([&](SqliteExecutor &db) {
        if (onUpgrade)
            onUpgrade(db, from, to);
        setVersion(db, to);
    });
}

void SqliteSession::execute(const QString &sql, const QVariantList &arguments)
{
    SqliteStatement(m_db.get(), sql, arguments).run();
}

qint64 SqliteSession::insert(const QString &sql, const QVariantList &arguments)
{
    SqliteStatement(m_db.get(), sql, arguments).run();
    return sqlite3_changes(m_db.get()) > 0 ? sqlite3_last_insert_rowid(m_db.get()) : 0;
}

int SqliteSession::update(const QString &sql, const QVariantList &arguments)
{
    SqliteStatement(m_db.get(), sql, arguments).run();
    return sqlite3_changes(m_db.get());
}

int SqliteSession::remove(const QString &table, const QString &where, const QVariantList &whereArguments)
{
    QString sql = QStringLiteral("DELETE FROM ") + quotedIdentifier(table);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return update(sql, whereArguments);
}

QList<SqliteRow> SqliteSession::queryTable(const QString &table)
{
    return SqliteStatement(m_db.get(), QStringLiteral("SELECT * FROM ") + quotedIdentifier(table), {}).rows();
}

QList<SqliteRow> SqliteSession::query(const QString &sql, const QVariantList &arguments)
{
    return SqliteStatement(m_db.get(), sql, arguments).rows();
}

void SqliteSession::transaction(const std::function<void(SqliteExecutor &)> &unit)
{
    execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        unit(*this);
        execute(QStringLiteral("COMMIT"));
    } catch (...) {
        // The caller needs to see the original failure, not that of the rollback.
        if (!sqlite3_get_autocommit(m_db.get()))
            sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}
