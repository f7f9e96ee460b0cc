#pragma once

#include "sql_connection.h"

#include <memory>

struct sqlite3;

// A SQLite database file, written ahead (WAL) so that a server reads while an import writes, and
// waiting a while for a lock another process holds instead of failing at once.
class SqliteConnection : public SqlConnection
{
public:
    // Null, with error set, when the file cannot be opened or created.
    static std::unique_ptr<SqliteConnection> open(const QString &path, QString &error);
    ~SqliteConnection() override;

    std::optional<QList<Row>> run(const QString &statement, const QVariantList &parameters) override;
    QString tablesStatement() const override
    {
        return QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table'");
    }
    QString bytesType() const override { return QStringLiteral("BLOB"); }
    QString lastError() const override { return m_error; }

private:
    explicit SqliteConnection(sqlite3 *database);

    sqlite3 *m_database;
    QString m_error;
};
