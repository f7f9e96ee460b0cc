/*
 * Checks one PostgresConnection against a private PostgreSQL server. initTestCase starts the
 * server, makes a database and creates the table kept; most later tests share that table and the
 * one open connection. Rows pile up there, so tests find their own by the id the insert returned
 * or by a marker text. Single values are read through single(), which turns a failed statement
 * into a telltale text. Qt Test runs the slots in the order they are declared, so the two tests
 * that restart the server come after the others.
 */
#include "postgres_cluster.h"
#include "store/postgres_connection.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QUrl>

#include <limits>

#include <unistd.h>

using Rows = QList<SqlConnection::Row>;

// The catalogue store's connection to PostgreSQL, against a server of the test's own: values
// kept exactly, statements that fail telling why, and a server restart survived.
class TestPostgresConnection : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test and runs none of them if it fails, so the
    // tests may take the connection and the table for granted.
    void initTestCase();

    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void resultTypes_data();
    void resultTypes();
    void anInjectionAttemptIsKeptAsText();
    void aBadStatementTellsWhy_data();
    void aBadStatementTellsWhy();
    void noticesAreNotPrinted();
    void transactions_data();
    void transactions();
    void anUnreachableAddressFailsWithoutItsPassword_data();
    void anUnreachableAddressFailsWithoutItsPassword();
    void aRestartedServerIsReachedAgain();
    void aRestartInsideATransactionFailsIt();

private:
    // The one value the statement returned.
    QVariant single(const QString &statement, const QVariantList &parameters = {});
    // PostgreSQL gives each connection a server process of its own, so another number means
    // another connection. A failed query gives 0 here, because the text single() returns for it is
    // no number.
    qint64 backendProcess() { return single(QStringLiteral("SELECT pg_backend_pid()")).toLongLong(); }

    // Declared before the connection and so destroyed after it: members go in reverse order.
    PostgresCluster m_cluster;
    // Null until initTestCase has opened it; single() and the tests use it without checking.
    std::unique_ptr<PostgresConnection> m_connection;
    QTemporaryDir m_noServer; // a folder with no server's socket in it
};

// A failure comes back as a text rather than a null, so a test that expects NULL or a number
// cannot pass by accident. The warning tells the reason, and the failed comparison shows which
// kind of failure it was.
QVariant TestPostgresConnection::single(const QString &statement, const QVariantList &parameters)
{
    // The optional is empty when the statement failed; a statement that ran and gave no rows holds
    // an empty list.
    const std::optional<Rows> rows = m_connection->run(statement, parameters);
    if (!rows) {
        qWarning("%s: %s", qPrintable(statement), qPrintable(m_connection->lastError()));
        return QStringLiteral("(failed)");
    }
    // The row count is tested first, since first() on an empty list is not allowed.
    if (rows->size() != 1 || rows->first().size() != 1) {
        qWarning("%s: not one value", qPrintable(statement));
        return QStringLiteral("(not one value)");
    }
    return rows->first().first();
}

void TestPostgresConnection::initTestCase()
{
    // Each step needs the one before it: a running server, then a database on it, then a
    // connection to that database, then the table.
    QVERIFY2(m_cluster.start(), qPrintable(m_cluster.error()));
    QVERIFY2(m_cluster.createDatabase(QStringLiteral("catalogue")), qPrintable(m_cluster.error()));
    QString error;
    m_connection = PostgresConnection::open(m_cluster.address(QStringLiteral("catalogue")), error);
    QVERIFY2(m_connection, qPrintable(error));
    QCOMPARE(m_connection->bytesType(), QStringLiteral("BYTEA"));
    // BIGSERIAL numbers the rows by itself, so a test inserts one column and learns the row's id
    // through RETURNING. The other columns allow NULL, which the null rows and the one-column
    // inserts rely on.
    QVERIFY2(m_connection->run(QStringLiteral("CREATE TABLE kept (id BIGSERIAL PRIMARY KEY, number BIGINT, "
                                              "words TEXT, bytes %1)")
                                   .arg(m_connection->bytesType())),
             qPrintable(m_connection->lastError()));
}

void TestPostgresConnection::valuesRoundTrip_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");

    QByteArray large(4 * 1024 * 1024, '\0');
    // The i / 251 term shifts the pattern by one every 251 bytes; without it the bytes would
    // repeat every 256, and a lost or swapped block of that size would not show. Byte 1 is 131,
    // and byte 251 is (32881 + 1) & 255 = 114.
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char((i * 131 + i / 251) & 0xff);

    QTest::newRow("zero") << "number" << QVariant(qint64(0));
    QTest::newRow("negative") << "number" << QVariant(qint64(-42));
    QTest::newRow("2^62") << "number" << QVariant(qint64(1) << 62);
    // The low end of BIGINT, -2^63, whose magnitude no qint64 can hold.
    QTest::newRow("smallest") << "number" << QVariant(std::numeric_limits<qint64>::min());
    QTest::newRow("int") << "number" << QVariant(int(7));
    QTest::newRow("empty text") << "words" << QVariant(QString(""));
    QTest::newRow("Vietnamese") << "words" << QVariant(QStringLiteral("Con mèo ngủ"));
    // A raw literal: the backslashes are part of the value, and \x00 is four characters here, not
    // a NUL.
    QTest::newRow("quotes and backslashes") << "words" << QVariant(QStringLiteral(R"(it's "a" \cat\\ \x00 '')"));
    // The variant holds a byte array, if an empty one, so in Qt 6 it is not null itself: it must
    // come back as empty bytes and not as NULL.
    QTest::newRow("empty bytes") << "bytes" << QVariant(QByteArray());
    // The length is given because the literal starts with a NUL, at which a plain conversion would
    // stop and give no bytes at all.
    QTest::newRow("NUL and 0xFF") << "bytes" << QVariant(QByteArray("\0\xff\0a\xff\0", 6));
    QTest::newRow("4 MB") << "bytes" << QVariant(large);
    QTest::newRow("null number") << "number" << QVariant();
    QTest::newRow("null text") << "words" << QVariant();
    QTest::newRow("null bytes") << "bytes" << QVariant();
    // This variant has a type but no value, so isNull() is true although its type is QByteArray.
    // An untyped QVariant() does not cover that case.
    QTest::newRow("typed null bytes") << "bytes" << QVariant(QMetaType::fromType<QByteArray>());
}

void TestPostgresConnection::valuesRoundTrip()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    // Integers of every width come back as qint64; nulls of every type as SQL NULL.
    const QVariant expected = value.isNull()                               ? QVariant()
                              : value.metaType().id() == QMetaType::Int ? QVariant(value.toLongLong())
                                                                        : value;

    // A parameter can stand for a value but not for a column name, so the name goes into the text
    // and the value is sent as $1.
    const std::optional<Rows> inserted =
        m_connection->run(QStringLiteral("INSERT INTO kept (%1) VALUES ($1) RETURNING id").arg(column), {value});
    QVERIFY2(inserted, qPrintable(m_connection->lastError()));
    QCOMPARE(inserted->size(), 1);
    const QVariant id = inserted->first().first();
    QCOMPARE(id.metaType(), QMetaType::fromType<qint64>());

    // The id goes in twice and comes back beside the value, so each row of data also checks two
    // parameters and two columns in one statement, and that a NULL in the first column leaves the
    // second in place.
    const std::optional<Rows> read =
        m_connection->run(QStringLiteral("SELECT %1, $2::bigint FROM kept WHERE id = $1").arg(column), {id, id});
    QVERIFY2(read, qPrintable(m_connection->lastError()));
    QCOMPARE(read->size(), 1);
    const QVariant stored = read->first().first();
    // QVariant finds an int 7 and a qint64 7 equal, so the type has to be compared on its own.
    QCOMPARE(stored.metaType(), expected.metaType());
    QCOMPARE(stored.isNull(), expected.isNull());
    QCOMPARE(stored, expected);
    QCOMPARE(read->first().at(1), id);
}

void TestPostgresConnection::resultTypes_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariantList>("parameters");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("int2") << "SELECT 1::int2" << QVariantList() << QVariant(qint64(1));
    QTest::newRow("int4") << "SELECT -2::int4" << QVariantList() << QVariant(qint64(-2));
    QTest::newRow("count") << "SELECT count(*) FROM (VALUES (1), (2)) v(x)" << QVariantList() << QVariant(qint64(2));
    // PostgreSQL sums bigints as numeric, yet a whole sum is expected as an integer. The 1.5 below
    // has the same SQL type but a fraction, and is expected as text.
    QTest::newRow("sum of bigints") << "SELECT SUM(x) FROM (VALUES (1::bigint), (2)) v(x)" << QVariantList()
                                    << QVariant(qint64(3));
    // Truth values are expected as 1 or 0, which the to_regclass checks in other tests build on.
    QTest::newRow("boolean") << "SELECT 1 < 2" << QVariantList() << QVariant(qint64(1));
    QTest::newRow("fraction") << "SELECT 1.5::numeric" << QVariantList() << QVariant(QStringLiteral("1.5"));
    QTest::newRow("varchar") << "SELECT 'x'::varchar" << QVariantList() << QVariant(QStringLiteral("x"));
    // Nothing in the statement tells the server what $1 is, and PostgreSQL would settle on text.
    // An integer or bytes come back as such only if the parameter's type goes along with its
    // value.
    QTest::newRow("bare integer parameter") << "SELECT $1" << QVariantList{qint64(5)} << QVariant(qint64(5));
    QTest::newRow("bare bytes parameter") << "SELECT $1" << QVariantList{QByteArray("a\0b", 3)}
                                          << QVariant(QByteArray("a\0b", 3));
    QTest::newRow("bare text parameter") << "SELECT $1" << QVariantList{QStringLiteral("mèo")}
                                         << QVariant(QStringLiteral("mèo"));
    QTest::newRow("null") << "SELECT NULL" << QVariantList() << QVariant();
    // Counts up from 1 while x < 10, so the last row is 10, which is also the greatest.
    QTest::newRow("recursive") << "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < $1) "
                                  "SELECT max(x) FROM n"
                               << QVariantList{qint64(10)} << QVariant(qint64(10));
}

void TestPostgresConnection::resultTypes()
{
    QFETCH(QString, statement);
    QFETCH(QVariantList, parameters);
    QFETCH(QVariant, expected);
    // If the statement fails, single() gives a text: rows expecting a number, bytes or NULL then
    // differ in type, the others in value.
    const QVariant value = single(statement, parameters);
    QCOMPARE(value.metaType(), expected.metaType());
    QCOMPARE(value, expected);
}

void TestPostgresConnection::anInjectionAttemptIsKeptAsText()
{
    // Pasted into the INSERT, this would close the string and the bracket, drop the table and
    // comment out the rest.
    const QString attempt = QStringLiteral("'); DROP TABLE kept; --");
    const QVariant id = single(QStringLiteral("INSERT INTO kept (words) VALUES ($1) RETURNING id"), {attempt});
    QCOMPARE(id.metaType(), QMetaType::fromType<qint64>());
    QCOMPARE(single(QStringLiteral("SELECT words FROM kept WHERE id = $1"), {id}), QVariant(attempt));
    // to_regclass gives NULL for a table that is not there instead of an error, so this reads 1 or
    // 0 either way.
    QCOMPARE(single(QStringLiteral("SELECT to_regclass('kept') IS NOT NULL")), QVariant(qint64(1)));
}

// Each reason is a fragment looked for in lastError(), with case mattering, so the words around it
// may differ. Several of the fragments are PostgreSQL's own English wording.
void TestPostgresConnection::aBadStatementTellsWhy_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariantList>("parameters");
    QTest::addColumn<QString>("reason");

    QTest::newRow("syntax") << "SELEC 1" << QVariantList() << "syntax error";
    QTest::newRow("no such table") << "SELECT * FROM nowhere" << QVariantList() << "nowhere";
    // PostgreSQL refuses a text of several commands when it is sent with separate parameters, so
    // the DROP must not run either; the test looks for the table afterwards.
    QTest::newRow("two statements") << "SELECT 1; DROP TABLE kept" << QVariantList() << "multiple commands";
    QTest::newRow("missing parameter") << "SELECT $1" << QVariantList() << "supplies 0 parameters";
    QTest::newRow("text for a number") << "INSERT INTO kept (number) VALUES ($1)"
                                       << QVariantList{QStringLiteral("many")} << "many";
    // The two rows clash with each other, so this fails whether or not an earlier test has already
    // made row 1, and leaves no row behind.
    QTest::newRow("taken key") << "INSERT INTO kept (id) VALUES (1), (1)" << QVariantList() << "duplicate key";
    // PostgreSQL text cannot hold a NUL, so a string with one has no true copy in the database.
    QTest::newRow("NUL in text") << "SELECT $1" << QVariantList{QString(QChar(0))} << "NUL";
    QTest::newRow("NUL in the statement") << QString("SELECT 1") + QChar(0) << QVariantList() << "NUL";
    QTest::newRow("unkept type") << "SELECT $1" << QVariantList{QDate(2024, 1, 1)} << "QDate";
    // 2^64 - 1 is beyond BIGINT, which ends at 2^63 - 1.
    QTest::newRow("too large") << "SELECT $1" << QVariantList{std::numeric_limits<quint64>::max()} << "too large";
    // A COPY puts the connection into a copying state in which it takes no ordinary statement
    // until the copy is ended. The query that follows in the test shows whether it was left
    // usable.
    QTest::newRow("copy out") << "COPY kept TO STDOUT" << QVariantList() << "COPY";
    QTest::newRow("copy in") << "COPY kept FROM STDIN" << QVariantList() << "COPY";
}

void TestPostgresConnection::aBadStatementTellsWhy()
{
    QFETCH(QString, statement);
    QFETCH(QVariantList, parameters);
    QFETCH(QString, reason);
    QVERIFY(!m_connection->run(statement, parameters));
    QVERIFY2(m_connection->lastError().contains(reason), qPrintable(m_connection->lastError()));
    // A second statement on the same connection: it must still work after the failure, and the
    // table must have outlived the statement.
    QCOMPARE(single(QStringLiteral("SELECT to_regclass('kept') IS NOT NULL")), QVariant(qint64(1)));
    // The success just before must have cleared the error of the failed statement.
    QVERIFY(m_connection->lastError().isEmpty());
}

void TestPostgresConnection::noticesAreNotPrinted()
{
    // libpq prints notices on the process's standard error, so that is what is watched.
    QTemporaryFile capture;
    QVERIFY(capture.open());
    // Keeps a second descriptor for the real standard error, from which it is put back below.
    const int standardError = ::dup(STDERR_FILENO);
    QVERIFY(standardError >= 0);
    ::dup2(capture.handle(), STDERR_FILENO);
    // The table exists, so PostgreSQL answers with a notice that it is skipped. The outcome is
    // only stored here: a failing check returns at once and would leave standard error pointing at
    // the file.
    const bool created = m_connection->run(QStringLiteral("CREATE TABLE IF NOT EXISTS kept (id BIGINT)")).has_value();
    ::dup2(standardError, STDERR_FILENO);
    ::close(standardError);
    QVERIFY2(created, qPrintable(m_connection->lastError()));
    // Opened anew by name, because the captured descriptor shares its position with whatever was
    // written through it and would start reading at the end.
    QFile printed(capture.fileName());
    QVERIFY(printed.open(QIODevice::ReadOnly));
    QCOMPARE(printed.readAll(), QByteArray());
}

void TestPostgresConnection::transactions_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<qint64>("kept");
    QTest::newRow("rolled back") << "ROLLBACK" << qint64(0);
    QTest::newRow("committed") << "COMMIT" << qint64(1);
}

void TestPostgresConnection::transactions()
{
    QFETCH(QString, ending);
    QFETCH(qint64, kept);
    // Each ending has its own marker: the committed row stays in the table and must not be counted
    // for the other.
    const QString marker = QStringLiteral("transaction ") + ending;
    QVERIFY(m_connection->run(QStringLiteral("BEGIN")));
    QVERIFY(m_connection->run(QStringLiteral("INSERT INTO kept (words) VALUES ($1)"), {marker}));
    // The transaction sees its own row, so a 0 after the rollback means the row was undone and not
    // that it was never written.
    QCOMPARE(single(QStringLiteral("SELECT count(*) FROM kept WHERE words = $1"), {marker}), QVariant(qint64(1)));
    QVERIFY2(m_connection->run(ending), qPrintable(m_connection->lastError()));
    QCOMPARE(single(QStringLiteral("SELECT count(*) FROM kept WHERE words = $1"), {marker}), QVariant(kept));
}

void TestPostgresConnection::anUnreachableAddressFailsWithoutItsPassword_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("reason");

    // libpq takes a host that starts with a slash as the folder of a Unix socket. Inside an
    // address the slashes have to be percent-encoded.
    const QString host = QString::fromLatin1(QUrl::toPercentEncoding(m_noServer.path()));
    QTest::newRow("password before the host")
        << QStringLiteral("postgresql://tintaro:s3cret-word@/catalogue?host=%1&port=5999").arg(host)
        << m_noServer.path();
    QTest::newRow("password as a parameter")
        << QStringLiteral("postgres://tintaro@/catalogue?host=%1&port=5999&password=s3cret-word").arg(host)
        << m_noServer.path();
    // %zz is no percent escape, so this address cannot even be read, and the complaint must not
    // quote the password it stumbled over.
    QTest::newRow("unreadable password") << "postgresql://tintaro:s3cret%zzword@/catalogue" << "percent";
    QTest::newRow("unreadable host") << "postgresql://tintaro:s3cret-word@[::1/catalogue" << "]";
    // The keyword form that libpq itself would accept; here it must be turned down with a message
    // naming the form wanted.
    QTest::newRow("not an address") << "host=/tmp password=s3cret-word" << "postgresql://";
}

void TestPostgresConnection::anUnreachableAddressFailsWithoutItsPassword()
{
    QFETCH(QString, address);
    QFETCH(QString, reason);
    QString error;
    QVERIFY(!PostgresConnection::open(address, error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // Looks for the part before the %zz, so the one check covers the broken password as well as
    // the whole ones.
    QVERIFY2(!error.contains(QLatin1String("s3cret")), qPrintable(error));
}

void TestPostgresConnection::aRestartedServerIsReachedAgain()
{
    const qint64 before = backendProcess();
    QVERIFY2(m_cluster.restart(), qPrintable(m_cluster.error()));
    // The first statement after the restart, with no reopening by the caller. It is run directly
    // and not through backendProcess(), whose 0 for a failed query would also differ from the old
    // number and let the test pass.
    const std::optional<Rows> after = m_connection->run(QStringLiteral("SELECT pg_backend_pid()"));
    QVERIFY2(after, qPrintable(m_connection->lastError()));
    QVERIFY(after->first().first().toLongLong() != before);
}

void TestPostgresConnection::aRestartInsideATransactionFailsIt()
{
    const QString marker = QStringLiteral("lost with the connection");
    QVERIFY(m_connection->run(QStringLiteral("BEGIN")));
    QVERIFY(m_connection->run(QStringLiteral("INSERT INTO kept (words) VALUES ($1)"), {marker}));
    // The restart ends the server process that held the transaction, and with it the first,
    // uncommitted row.
    QVERIFY2(m_cluster.restart(), qPrintable(m_cluster.error()));

    // Outside a transaction a new connection would be used quietly, as in the test before; here
    // that would commit this row alone, so the statement has to fail.
    QVERIFY(!m_connection->run(QStringLiteral("INSERT INTO kept (words) VALUES ($1)"), {marker}));
    QVERIFY(!m_connection->lastError().isEmpty());
    // Run on their own, the transaction's later statements would keep half of it.
    QVERIFY(!m_connection->run(QStringLiteral("INSERT INTO kept (words) VALUES ($1)"), {marker}));
    QVERIFY2(m_connection->lastError().contains(QLatin1String("transaction")), qPrintable(m_connection->lastError()));
    // ROLLBACK is what ends the failed state. It must succeed although the restarted server knows
    // of no transaction, so that callers can clean up in the usual way.
    QVERIFY2(m_connection->run(QStringLiteral("ROLLBACK")), qPrintable(m_connection->lastError()));

    // Counts all three inserts: the one before the restart and the two refused after it.
    QCOMPARE(single(QStringLiteral("SELECT count(*) FROM kept WHERE words = $1"), {marker}), QVariant(qint64(0)));
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestPostgresConnection)
#include "tst_postgres_connection.moc"
