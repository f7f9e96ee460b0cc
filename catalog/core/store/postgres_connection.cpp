#include "postgres_connection.h"

#include <QRegularExpression>
#include <QUrl>

#include <charconv>
#include <limits>
#include <vector>

#include <libpq-fe.h>

namespace {

// Type numbers from PostgreSQL's catalogue (pg_type), fixed since long ago.
constexpr Oid boolType = 16;
constexpr Oid byteaType = 17;
constexpr Oid int8Type = 20;
constexpr Oid int2Type = 21;
constexpr Oid int4Type = 23;
constexpr Oid oidType = 26;
constexpr Oid numericType = 1700;

constexpr int textFormat = 0;
constexpr int binaryFormat = 1;

struct ResultDeleter
{
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// The parameters as libpq takes them: integers and text as text, bytes as they are.
struct Parameters
{
    std::vector<QByteArray> values;
    std::vector<const char *> pointers;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<Oid> types;
};

bool isInteger(const QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// The type the server should read a parameter as: integers and bytes are told, so that a bare
// "$1" is not taken for text; text is left for the server to infer from where it is used.
Oid typeOf(const QMetaType type)
{
    if (isInteger(type))
        return int8Type;
    if (type.id() == QMetaType::QByteArray)
        return byteaType;
    return 0;
}

// Fills parameters from values; on a value PostgreSQL cannot take, the reason.
QString prepare(const QVariantList &values, Parameters &parameters)
{
    const std::size_t count = std::size_t(values.size());
    parameters.values.resize(count);
    parameters.pointers.assign(count, nullptr);
    parameters.lengths.assign(count, 0);
    parameters.formats.assign(count, textFormat);
    parameters.types.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const QVariant &value = values.at(qsizetype(i));
        const QMetaType type = value.metaType();
        const QString name = QStringLiteral("$%1").arg(i + 1);
        parameters.types[i] = typeOf(type);
        if (value.isNull())
            continue;
        QByteArray &bytes = parameters.values[i];
        if (isInteger(type)) {
            if (type.id() == QMetaType::ULongLong && value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                return QStringLiteral("parameter %1 is an integer too large to keep: %2").arg(name, value.toString());
            bytes = QByteArray::number(value.toLongLong());
        } else if (type.id() == QMetaType::QString) {
            bytes = value.toString().toUtf8();
            // libpq takes text up to its first NUL, which PostgreSQL's text cannot hold anyway.
            if (bytes.contains('\0'))
                return QStringLiteral("parameter %1 is text holding a NUL character, which PostgreSQL cannot keep").arg(name);
        } else if (type.id() == QMetaType::QByteArray) {
            bytes = value.toByteArray();
            parameters.formats[i] = binaryFormat;
        } else {
            return QStringLiteral("parameter %1 is of a type the catalogue does not keep: %2")
                .arg(name, QString::fromLatin1(type.name()));
        }
        if (bytes.size() > std::numeric_limits<int>::max())
            return QStringLiteral("parameter %1 is too large to send: %2 bytes").arg(name).arg(bytes.size());
        // A non-null pointer even for empty values: a null one means SQL NULL.
        parameters.pointers[i] = bytes.constData();
        parameters.lengths[i] = int(bytes.size());
    }
    return {};
}

// libpq leaves a connection that started a COPY waiting for its data; a COPY is not a statement
// the catalogue makes, so it is ended at once to keep the connection usable.
void endCopy(PGconn *connection, const PGresult *result)
{
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_COPY_IN) {
        PQputCopyEnd(connection, "COPY is not supported");
    } else if (status == PGRES_COPY_OUT) {
        char *buffer = nullptr;
        while (PQgetCopyData(connection, &buffer, 0) > 0)
            PQfreemem(buffer);
    } else {
        return;
    }
    while (PGresult *rest = PQgetResult(connection))
        PQclear(rest);
}

Result execute(PGconn *connection, const QByteArray &statement, const Parameters &parameters)
{
    Result result(PQexecParams(connection, statement.constData(), int(parameters.pointers.size()),
                               parameters.types.data(), parameters.pointers.data(), parameters.lengths.data(),
                               parameters.formats.data(), textFormat));
    if (result)
        endCopy(connection, result.get());
    return result;
}

bool succeeded(const PGresult *result)
{
    switch (PQresultStatus(result)) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_EMPTY_QUERY:
        return true;
    default:
        return false;
    }
}

QString errorOf(PGconn *connection, const PGresult *result)
{
    if (PQresultStatus(result) == PGRES_COPY_IN || PQresultStatus(result) == PGRES_COPY_OUT)
        return QStringLiteral("COPY is not supported");
    const char *message = result ? PQresultErrorMessage(result) : "";
    if (!*message)
        message = PQerrorMessage(connection);
    return QString::fromUtf8(message).trimmed();
}

std::optional<qint64> integerFrom(const char *text, int length)
{
    qint64 number = 0;
    const auto [end, error] = std::from_chars(text, text + length, number);
    if (error != std::errc() || end != text + length)
        return std::nullopt;
    return number;
}

QByteArray bytesFrom(const char *text, int length)
{
    // The server's usual output: "\x" and two hex digits a byte.
    if (length >= 2 && text[0] == '\\' && text[1] == 'x')
        return QByteArray::fromHex(QByteArray::fromRawData(text + 2, length - 2));
    // The older escaped form, when the database is set to send it.
    std::size_t size = 0;
    unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
    if (!bytes)
        return {};
    QByteArray result(reinterpret_cast<const char *>(bytes), qsizetype(size));
    PQfreemem(bytes);
    return result;
}

QVariant valueAt(const PGresult *result, int row, int column)
{
    if (PQgetisnull(result, row, column))
        return {};
    const char *text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    switch (PQftype(result, column)) {
    case int2Type:
    case int4Type:
    case int8Type:
    case oidType:
        if (const std::optional<qint64> number = integerFrom(text, length))
            return *number;
        break;
    case boolType:
        return qint64(text[0] == 't' ? 1 : 0);
    case numericType:
        // A SUM of integers is a numeric in PostgreSQL, an integer in SQLite.
        if (const std::optional<qint64> number = integerFrom(text, length))
            return *number;
        break;
    case byteaType:
        return bytesFrom(text, length);
    default:
        break;
    }
    return QString::fromUtf8(text, length);
}

QList<SqlConnection::Row> rowsOf(const PGresult *result)
{
    QList<SqlConnection::Row> rows;
    const int rowCount = PQntuples(result);
    const int columnCount = PQnfields(result);
    rows.reserve(rowCount);
    for (int row = 0; row < rowCount; ++row) {
        SqlConnection::Row values;
        values.reserve(columnCount);
        for (int column = 0; column < columnCount; ++column)
            values.append(valueAt(result, row, column));
        rows.append(values);
    }
    return rows;
}

bool endsTransaction(const QString &statement, const QString &verbs)
{
    const QRegularExpression pattern(QStringLiteral(R"(^\s*(%1)(\s+(WORK|TRANSACTION))?\s*;?\s*$)").arg(verbs),
                                     QRegularExpression::CaseInsensitiveOption);
    return pattern.match(statement).hasMatch();
}

bool isRollback(const QString &statement)
{
    return endsTransaction(statement, QStringLiteral("ROLLBACK|ABORT"));
}

bool isCommit(const QString &statement)
{
    return endsTransaction(statement, QStringLiteral("COMMIT|END"));
}

// The password as the address spells it, raw and decoded, after "user:" or as "password=":
// libpq quotes the parts of an address it cannot read, and those must not reach a log.
QStringList secretsIn(const QString &address)
{
    QStringList secrets;
    const qsizetype schemeEnd = address.indexOf(QLatin1String("://"));
    const qsizetype start = schemeEnd < 0 ? 0 : schemeEnd + 3;
    // As libpq reads it: the user's part ends at the first '@' unless a '/' comes before.
    qsizetype end = start;
    while (end < address.size() && address.at(end) != u'@' && address.at(end) != u'/')
        ++end;
    if (end < address.size() && address.at(end) == u'@') {
        const QString userInfo = address.mid(start, end - start);
        const qsizetype colon = userInfo.indexOf(u':');
        if (colon >= 0)
            secrets.append(userInfo.mid(colon + 1));
    }
    const qsizetype query = address.indexOf(u'?');
    if (query >= 0) {
        const QLatin1String key("password=");
        for (const QString &pair : address.mid(query + 1).split(u'&')) {
            if (pair.startsWith(key))
                secrets.append(pair.mid(key.size()));
        }
    }
    const QStringList raw = secrets;
    for (const QString &secret : raw)
        secrets.append(QUrl::fromPercentEncoding(secret.toUtf8()));
    secrets.removeAll(QString());
    return secrets;
}

QString withoutSecrets(QString message, const QString &address)
{
    message.replace(address, QLatin1String("(the address)"));
    for (const QString &secret : secretsIn(address))
        message.replace(secret, QLatin1String("********"));
    return message;
}

void ignoreNotice(void *, const char *)
{
}

} // namespace

std::unique_ptr<PostgresConnection> PostgresConnection::open(const QString &address, QString &error)
{
    if (!address.startsWith(QLatin1String("postgresql://")) && !address.startsWith(QLatin1String("postgres://"))) {
        error = QStringLiteral("a PostgreSQL address starts with postgresql:// or postgres://");
        return {};
    }
    if (address.contains(QChar(0))) {
        error = QStringLiteral("the PostgreSQL address holds a NUL character");
        return {};
    }
    const QByteArray uri = address.toUtf8();
    // The address is expanded in place of the database name; the encoding after it overrides
    // whatever the address says, so text is always UTF-8.
    const char *const keywords[] = {"dbname", "client_encoding", nullptr};
    const char *const values[] = {uri.constData(), "UTF8", nullptr};
    PGconn *connection = PQconnectdbParams(keywords, values, 1);
    if (!connection) {
        error = QStringLiteral("libpq could not make a connection (out of memory)");
        return {};
    }
    if (PQstatus(connection) != CONNECTION_OK) {
        error = withoutSecrets(QString::fromUtf8(PQerrorMessage(connection)).trimmed(), address);
        PQfinish(connection);
        return {};
    }
    // Notices such as "relation already exists, skipping" are expected and not worth a line.
    PQsetNoticeProcessor(connection, ignoreNotice, nullptr);
    return std::unique_ptr<PostgresConnection>(new PostgresConnection(connection));
}

PostgresConnection::PostgresConnection(pg_conn *connection) : m_connection(connection)
{
}

PostgresConnection::~PostgresConnection()
{
    PQfinish(m_connection);
}

std::optional<QList<SqlConnection::Row>> PostgresConnection::run(const QString &statement,
                                                                 const QVariantList &parameters)
{
    m_lastError.clear();
    if (m_transactionLost)
        return runInLostTransaction(statement);
    if (statement.contains(QChar(0)))
        return fail(QStringLiteral("the statement holds a NUL character"));
    Parameters prepared;
    if (const QString reason = prepare(parameters, prepared); !reason.isEmpty())
        return fail(reason);
    const QByteArray text = statement.toUtf8();

    if (PQstatus(m_connection) == CONNECTION_BAD) {
        PQreset(m_connection);
        if (PQstatus(m_connection) == CONNECTION_BAD)
            return fail(QString::fromUtf8(PQerrorMessage(m_connection)).trimmed());
    }
    const bool inTransaction = PQtransactionStatus(m_connection) != PQTRANS_IDLE;
    Result result = execute(m_connection, text, prepared);
    if ((!result || !succeeded(result.get())) && PQstatus(m_connection) == CONNECTION_BAD) {
        if (inTransaction) {
            // The server rolled the transaction back when the connection went, which is all a
            // ROLLBACK asks; a retry of anything else would run it outside the transaction.
            if (isRollback(statement))
                return QList<Row>();
            m_transactionLost = !isCommit(statement);
        } else {
            PQreset(m_connection);
            if (PQstatus(m_connection) == CONNECTION_OK)
                result = execute(m_connection, text, prepared);
        }
    }
    if (!result || !succeeded(result.get()))
        return fail(errorOf(m_connection, result.get()));
    return rowsOf(result.get());
}

std::optional<QList<SqlConnection::Row>> PostgresConnection::runInLostTransaction(const QString &statement)
{
    if (isRollback(statement)) {
        m_transactionLost = false;
        return QList<Row>();
    }
    if (isCommit(statement)) {
        m_transactionLost = false;
        return fail(QStringLiteral("the transaction was lost with the connection to the server; nothing of it was kept"));
    }
    return fail(QStringLiteral("the connection to the server was lost inside a transaction, which the server rolled "
                               "back; statements fail until the transaction is ended"));
}

std::optional<QList<SqlConnection::Row>> PostgresConnection::fail(const QString &reason)
{
    m_lastError = reason;
    return std::nullopt;
}

QString PostgresConnection::tablesStatement() const
{
    return QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()");
}

QString PostgresConnection::bytesType() const
{
    return QStringLiteral("BYTEA");
}

QString PostgresConnection::lastError() const
{
    return m_lastError;
}
