#pragma once

#include <QException>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

// Access to local SQLite databases. Every statement of one database runs on that database's own
// thread, one at a time, in the order issued; arguments are always bound to positional parameters.

// A failure reported by SQLite (or by opening its file), with SQLite's own message.
class SqliteError : public QException
{
public:
    explicit SqliteError(const QString &message, int code = 0);

    QString message() const { return m_message; }
    // SQLite's (extended) result code, 0 when the failure did not come from SQLite itself.
    int code() const { return m_code; }

    const char *what() const noexcept override;
    void raise() const override;
    SqliteError *clone() const override;

private:
    QString m_message;
    int m_code;
    QByteArray m_what;
};

using SqliteRow = QVariantMap;

// Statements carried out at once on the database thread: the body of a transaction and the
// creation callback receive one. A failing statement throws SqliteError.
class SqliteExecutor
{
public:
    virtual void execute(const QString &sql, const QVariantList &arguments = {}) = 0;
    // The new row's id, or 0 when the statement inserted nothing.
    virtual qint64 insert(const QString &sql, const QVariantList &arguments) = 0;
    // For UPDATE and DELETE statements: the number of rows changed.
    virtual int update(const QString &sql, const QVariantList &arguments) = 0;
    // Deletes the rows of table matching where ("" for all of them); the number of rows deleted.
    virtual int remove(const QString &table, const QString &where, const QVariantList &whereArguments) = 0;
    // Every column of every row of table.
    virtual QList<SqliteRow> queryTable(const QString &table) = 0;
    // The rows a SELECT statement yields, with arguments bound to its positional parameters.
    virtual QList<SqliteRow> query(const QString &sql, const QVariantList &arguments) = 0;

protected:
    ~SqliteExecutor() = default;
};

// An open database. Each operation is queued on the database thread and its future completes
// there with the result, or fails with SqliteError.
class SqliteDatabase
{
public:
    virtual ~SqliteDatabase() = default;

    virtual QString path() const = 0;

    virtual QFuture<void> execute(const QString &sql, const QVariantList &arguments = {}) = 0;
    virtual QFuture<qint64> insert(const QString &sql, const QVariantList &arguments) = 0;
    virtual QFuture<int> update(const QString &sql, const QVariantList &arguments) = 0;
    virtual QFuture<int> remove(const QString &table, const QString &where, const QVariantList &whereArguments) = 0;
    virtual QFuture<QList<SqliteRow>> queryTable(const QString &table) = 0;
    virtual QFuture<QList<SqliteRow>> query(const QString &sql, const QVariantList &arguments) = 0;
    // Runs unit as one transaction: committed when it returns, rolled back when it throws.
    virtual QFuture<void> transaction(std::function<void(SqliteExecutor &)> unit) = 0;
};

class SqliteService : public QObject
{
    Q_OBJECT
public:
    // Runs on the database thread when the file is new, inside the transaction that then marks
    // the file with its schema version.
    using CreateCallback = std::function<void(SqliteExecutor &database, int version)>;
    // Runs on the database thread when the file holds an older schema version, inside the
    // transaction that then marks the file with the new version; a failure leaves the file as it
    // was.
    using UpgradeCallback = std::function<void(SqliteExecutor &database, int oldVersion, int newVersion)>;

    using QObject::QObject;

    // Where the application keeps its databases.
    virtual QString defaultDatabaseDirectory() const = 0;

    // The database at path with the given schema version. The file is opened by the first
    // operation; when that fails, the operation fails and the next one tries again. Opening the
    // same path again while a handle to it is alive gives the same connection. A file of a newer
    // version is used as it is: later versions only add to the schema.
    virtual std::shared_ptr<SqliteDatabase> openDatabase(const QString &path, int version,
                                                         CreateCallback onCreate,
                                                         UpgradeCallback onUpgrade = {}) = 0;
};

namespace Services {
SqliteService &sqlite();
} // namespace Services
