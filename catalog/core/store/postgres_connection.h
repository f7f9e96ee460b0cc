#pragma once

#include "sql_connection.h"

#include <QString>

#include <memory>

struct pg_conn;

// A connection to a PostgreSQL database through libpq, for the catalogue store shared by several
// servers. Text travels as UTF-8 whatever the database's default. Results come back as the store
// reads them from SQLite too: integers (and booleans, and whole numerics such as a SUM) as qint64,
// bytea as QByteArray, other types as their text. When the server went away (restarted, or the
// connection was cut), the statement is tried once more on a fresh connection, but only outside a
// transaction: a transaction lost with its connection leaves every statement failing until a
// ROLLBACK (which succeeds) or a COMMIT (which fails: nothing of it was kept).
class PostgresConnection final : public SqlConnection
{
public:
    // address: a "postgresql://" or "postgres://" URI. On failure, nothing, with libpq's reason in
    // error (never the address, which may hold a password).
    static std::unique_ptr<PostgresConnection> open(const QString &address, QString &error);
    ~PostgresConnection() override;
    Q_DISABLE_COPY_MOVE(PostgresConnection)

    std::optional<QList<Row>> run(const QString &statement, const QVariantList &parameters = {}) override;
    QString tablesStatement() const override;
    QString bytesType() const override;
    QString lastError() const override;

private:
    explicit PostgresConnection(pg_conn *connection);

    std::optional<QList<Row>> runInLostTransaction(const QString &statement);
    std::optional<QList<Row>> fail(const QString &reason);

    pg_conn *m_connection;
    QString m_lastError;
    bool m_transactionLost = false; // the connection broke while a transaction was open
};
