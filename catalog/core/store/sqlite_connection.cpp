/*
 * Carries SQL statements to one SQLite file and brings the rows back as Qt variants. Opening a
 * connection sets the lock wait, then runs a first statement through the same path that callers
 * use later. That path compiles the text, binds the values and steps until the rows run out, with
 * one helper converting values on the way in and another on the way out. A failure leaves its
 * reason in the shared error text; a later success does not clear it, so it means something only
 * right after a failure.
 */
#include "sqlite_connection.h"

#include <sqlite3.h>

namespace {

// How long a statement waits for a lock held by another process (an import, another server).
constexpr int lockWaitMs = 10'000;

// Finalizes the statement on every way out of run once it is owned; sqlite3_close refuses a
// connection that still has statements.
struct StatementDeleter
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// index is SQLite's own position, counted from 1, not the number in the parameter's name.
int bind(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    // SQLITE_TRANSIENT makes SQLite take its own copy, since the local array is gone before the
    // statement is stepped.
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    }
    // Types not listed above go in as their string form: a double 1.5 is bound as text.
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    }
}

// Goes by the type of the value in this row, as one SQLite column can hold different types in
// different rows.
QVariant column(sqlite3_stmt *statement, int index)
{
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(statement, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, index);
    case SQLITE_BLOB: {
        // The pointer is fetched before the length, so that the length is that of the same form;
        // the data is copied because the next step invalidates it.
        const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, index));
        return QByteArray(data, sqlite3_column_bytes(statement, index));
    }
    case SQLITE_TEXT: {
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(statement, index));
        return QString::fromUtf8(data, sqlite3_column_bytes(statement, index));
    }
    default:
        return {};
    }
}

} // namespace

std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString &path, QString &error)
{
    sqlite3 *database = nullptr;
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &database,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // SQLite can hand back a handle even when opening fails; its message must be read before the
    // handle is closed.
    if (opened != SQLITE_OK) {
        error = QString::fromUtf8(database ? sqlite3_errmsg(database) : sqlite3_errstr(opened));
        sqlite3_close(database);
        return nullptr;
    }
    // Set before the journal mode is changed below, which may itself have to wait for a lock.
    sqlite3_busy_timeout(database, lockWaitMs);
    sqlite3_extended_result_codes(database, 1);
    std::unique_ptr<SqliteConnection> connection(new SqliteConnection(database));
    // A file that is not a database fails here, on its first read.
    if (!connection->run(QStringLiteral("PRAGMA journal_mode = WAL"), {})) {
        error = connection->lastError();
        return nullptr;
    }
    return connection;
}

SqliteConnection::SqliteConnection(sqlite3 *database)
    : m_database(database)
{
}

SqliteConnection::~SqliteConnection()
{
    sqlite3_close(m_database);
}

std::optional<QList<SqlConnection::Row>> SqliteConnection::run(const QString &statement, const QVariantList &parameters)
{
    const QByteArray text = statement.toUtf8();
    sqlite3_stmt *prepared = nullptr;
    if (sqlite3_prepare_v2(m_database, text.constData(), int(text.size()), &prepared, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_database));
        sqlite3_finalize(prepared);
        return std::nullopt;
    }
    const Statement owned(prepared);

    // Parameters are named "$1", "$2", ... in the statement, in any order and any number of times.
    for (int index = 1; index <= sqlite3_bind_parameter_count(prepared); ++index) {
        const char *name = sqlite3_bind_parameter_name(prepared, index);
        bool numbered = false;
        // SQLite numbers names by first appearance: in "$2, $1, $2", index 1 is "$2" and takes
        // parameters[1], index 2 is "$1" and takes parameters[0].
        const int number = name && name[0] == '$' ? QByteArray(name + 1).toInt(&numbered) : 0;
        if (!numbered || number < 1 || number > parameters.size()) {
            m_error = QStringLiteral("statement parameter %1 has no value").arg(QString::fromUtf8(name ? name : "?"));
            return std::nullopt;
        }
        if (bind(prepared, index, parameters[number - 1]) != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_database));
            return std::nullopt;
        }
    }

    QList<Row> rows;
    for (;;) {
        const int stepped = sqlite3_step(prepared);
        if (stepped == SQLITE_DONE)
            return rows;
        // An error part way drops the rows already read; a caller gets all of them or nothing.
        if (stepped != SQLITE_ROW) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_database));
            return std::nullopt;
        }
        Row row;
        const int columns = sqlite3_column_count(prepared);
        row.reserve(columns);
        for (int index = 0; index < columns; ++index)
            row.append(column(prepared, index));
        rows.append(std::move(row));
    }
}
