#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// One connection to a SQL database, as the catalogue store speaks to it: statements with numbered
// parameters ($1, $2, ...), values that are integers (qint64), text (QString), bytes (QByteArray)
// or null, and rows of the same. Not safe to use from several threads at once.
class SqlConnection
{
public:
    using Row = QVariantList;

    virtual ~SqlConnection() = default;

    // Runs one statement. The rows it returned (none for most changes), or nothing on failure,
    // with the reason in lastError().
    virtual std::optional<QList<Row>> run(const QString &statement, const QVariantList &parameters = {}) = 0;
    // The statement that lists the tables of the database, one name per row.
    virtual QString tablesStatement() const = 0;
    // The column type that holds bytes.
    virtual QString bytesType() const = 0;
    virtual QString lastError() const = 0;
};
