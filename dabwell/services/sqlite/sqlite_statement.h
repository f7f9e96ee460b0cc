#pragma once

#include "platform/sqlite.h"

#include <QByteArrayList>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement with its positional arguments bound. Holds exactly one SQL statement:
// text with a second statement after the first is refused rather than silently cut off.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3 *db, const QString &sql, const QVariantList &arguments);

    // Runs the statement to its end, discarding any rows.
    void run();
    // Runs the statement to its end, collecting its rows.
    QList<SqliteRow> rows();

private:
    void bind(const QVariantList &arguments);
    void bindOne(int index, const QVariant &value);
    // True while a row is available, false when done; throws on failure.
    bool step();
    SqliteRow currentRow() const;
    [[noreturn]] void fail(int code) const;

    struct Finalizer
    {
        void operator()(sqlite3_stmt *statement) const;
    };

    sqlite3 *m_db;
    // Text and blob arguments stay alive until the statement is finalised (declared first, so
    // destroyed after it).
    QByteArrayList m_boundBytes;
    std::unique_ptr<sqlite3_stmt, Finalizer> m_statement;
};
