/*
 * Wraps one SQLite statement from its text to its rows, with errors thrown as SqliteError. The
 * constructor prepares the text, checks that it is a single statement with the right number of
 * arguments, and binds them. After that run() or rows() calls step() until SQLite reports the end,
 * and currentRow() copies the values out between steps. Failing SQLite calls end in fail(), which
 * reads the message from the connection.
 */
#include "services/sqlite/sqlite_statement.h"

#include <sqlite3.h>

namespace {
bool onlyWhitespace(const char *text)
{
    for (; *text; ++text) {
        if (!QChar::isSpace(static_cast<unsigned char>(*text)) && *text != ';')
            return false;
    }
    return true;
}
} // namespace

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql, const QVariantList &arguments)
    : m_db(db)
{
    // Must outlive the check of tail, which points into these bytes and relies on their closing
    // zero.
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    sqlite3_stmt *prepared = nullptr;
    const int code = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &prepared, &tail);
    m_statement.reset(prepared);
    if (code != SQLITE_OK)
        fail(code);
    // Empty text or a lone comment prepares without an error but yields no statement.
    if (!m_statement)
        throw SqliteError(QStringLiteral("No SQL statement in \"%1\"").arg(sql), SQLITE_MISUSE);
    // Stray semicolons pass, as in "SELECT 1; ;", while "SELECT 1; SELECT 2" leaves " SELECT 2"
    // and is refused.
    if (tail && !onlyWhitespace(tail))
        throw SqliteError(QStringLiteral("More than one SQL statement in \"%1\"").arg(sql), SQLITE_MISUSE);
    const int expected = sqlite3_bind_parameter_count(m_statement.get());
    // SQLite reads an unbound parameter as NULL, so "VALUES (?, ?)" with one argument would
    // otherwise store a NULL unnoticed.
    if (expected != arguments.size()) {
        throw SqliteError(QStringLiteral("\"%1\" takes %2 arguments, %3 given")
                              .arg(sql).arg(expected).arg(arguments.size()),
                          SQLITE_RANGE);
    }
    bind(arguments);
}

void SqliteStatement::Finalizer::operator()(sqlite3_stmt *statement) const
{
    sqlite3_finalize(statement);
}

void SqliteStatement::run()
{
    // Going on to the end lets a failure in a later step reach the caller too.
    while (step()) {
    }
}

QList<SqliteRow> SqliteStatement::rows()
{
    QList<SqliteRow> result;
    while (step())
        result.append(currentRow());
    return result;
}

void SqliteStatement::bind(const QVariantList &arguments)
{
    // SQLite counts parameters from 1, the list from 0.
    for (int i = 0; i < arguments.size(); ++i)
        bindOne(i + 1, arguments.at(i));
}

void SqliteStatement::bindOne(int index, const QVariant &value)
{
    int code = SQLITE_OK;
    if (value.isNull()) {
        code = sqlite3_bind_null(m_statement.get(), index);
    } else {
        switch (value.typeId()) {
        // Booleans are stored as 0 or 1 and come back from currentRow() as qint64. Unsigned 64-bit
        // values are not in this list, so they end in the default branch and throw.
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            code = sqlite3_bind_int64(m_statement.get(), index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            code = sqlite3_bind_double(m_statement.get(), index, value.toDouble());
            break;
        case QMetaType::QString:
            // SQLITE_STATIC makes SQLite keep the pointer without copying, so the bytes must stay
            // in m_boundBytes. Later appends may move the QByteArray objects, but not the
            // character data they point to.
            m_boundBytes.append(value.toString().toUtf8());
            code = sqlite3_bind_text64(m_statement.get(), index, m_boundBytes.last().constData(),
                                       sqlite3_uint64(m_boundBytes.last().size()), SQLITE_STATIC, SQLITE_UTF8);
            break;
        case QMetaType::QByteArray:
            m_boundBytes.append(value.toByteArray());
            code = sqlite3_bind_blob64(m_statement.get(), index, m_boundBytes.last().constData(),
                                       sqlite3_uint64(m_boundBytes.last().size()), SQLITE_STATIC);
            break;
        default:
            throw SqliteError(QStringLiteral("Argument %1 has a type SQLite cannot store: %2")
                                  .arg(index).arg(QString::fromLatin1(value.typeName())),
                              SQLITE_MISMATCH);
        }
    }
    if (code != SQLITE_OK)
        fail(code);
}

bool SqliteStatement::step()
{
    const int code = sqlite3_step(m_statement.get());
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // Any other code, such as SQLITE_BUSY after the timeout or a broken constraint, throws, so no
    // return is needed here.
    fail(code);
}

SqliteRow SqliteStatement::currentRow() const
{
    SqliteRow row;
    const int columns = sqlite3_column_count(m_statement.get());
    for (int i = 0; i < columns; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(m_statement.get(), i));
        switch (sqlite3_column_type(m_statement.get(), i)) {
        case SQLITE_INTEGER:
            row.insert(name, qint64(sqlite3_column_int64(m_statement.get(), i)));
            break;
        case SQLITE_FLOAT:
            row.insert(name, sqlite3_column_double(m_statement.get(), i));
            break;
        case SQLITE_TEXT: {
            // The text is fetched before its length, because fetching may convert the value and
            // change its byte count. SQLite's pointer lasts until the next step at most, hence the
            // copy into a QString.
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement.get(), i));
            row.insert(name, QString::fromUtf8(text, sqlite3_column_bytes(m_statement.get(), i)));
            break;
        }
        case SQLITE_BLOB: {
            // SQLite gives a null pointer for a blob of length zero; with size 0 that becomes an
            // empty QByteArray.
            const auto *blob = static_cast<const char *>(sqlite3_column_blob(m_statement.get(), i));
            row.insert(name, QByteArray(blob, sqlite3_column_bytes(m_statement.get(), i)));
            break;
        }
        // NULL becomes an invalid QVariant, so the column name is still passed to the row.
        default:
            row.insert(name, QVariant());
        }
    }
    return row;
}

void SqliteStatement::fail(int code) const
{
    // The message belongs to the connection's latest call, so nothing else may use the connection
    // between the failure and this line.
    throw SqliteError(QString::fromUtf8(sqlite3_errmsg(m_db)), code);
}
