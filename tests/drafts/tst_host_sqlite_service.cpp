#include "future_wait.h"
#include "services/sqlite/host_sqlite_service.h"

#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {
// Reads PRAGMA user_version straight from the file, past the service.
int userVersion(const QString &path)
{
    // Opened read-only, so that the check cannot create or change the file. The result is -1 when
    // no row can be read, which differs from the 0 SQLite reports for a file whose version was
    // never set.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
    const int version = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    // The statement must be finalized first, as sqlite3_close() refuses to close a connection that
    // still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return version;
}

// Column v has no declared type, so SQLite stores values in the type they were bound with, which
// bindsAndReadsEveryType() depends on. The id is the row id itself and is assigned by SQLite when
// left out.
void createTable(SqliteExecutor &db, int)
{
    db.execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v)"));
}
} // namespace

class TestHostSqliteService : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void samePathGivesSameConnection();
    void createsOnlyNewFiles();
    void failedCreationIsRetried();
    void upgradesOlderFilesOnce_data();
    void upgradesOlderFilesOnce();
    void refusesASymbolicLink();
    void bindsAndReadsEveryType_data();
    void bindsAndReadsEveryType();
    void transactionRollsBackOnFailure();
    void refusesMalformedStatements_data();
    void refusesMalformedStatements();
    void reportsChangesAndRowIds();

private:
    QString pathOf(const QString &name) const { return m_dir->filePath(name); }

    // Held by pointer so that init() can replace it; destroying the old QTemporaryDir deletes the
    // files in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before each test and before each data row, so no row finds a database left by
// another.
void TestHostSqliteService::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestHostSqliteService::samePathGivesSameConnection()
{
    HostSqliteService service(m_dir->path());
    QCOMPARE(service.defaultDatabaseDirectory(), m_dir->path());

    const auto first = service.openDatabase(pathOf("a.db"), 1, createTable);
    // No directory "sub" exists, so this spelling leads to a.db only if the path is cleaned as
    // text before it is used or compared.
    const auto again = service.openDatabase(m_dir->path() + "/sub/../a.db", 1, createTable);
    const auto other = service.openDatabase(pathOf("b.db"), 1, createTable);
    QCOMPARE(again.get(), first.get());
    QVERIFY(other.get() != first.get());

    // Both handles write through one connection: the second insert sees the first row's id.
    QVERIFY(FutureWait::finished(first->insert("INSERT INTO t (v) VALUES (?)", {1})));
    auto id = again->insert("INSERT INTO t (v) VALUES (?)", {2});
    QVERIFY(FutureWait::finished(id));
    QCOMPARE(id.result(), 2);
}

void TestHostSqliteService::createsOnlyNewFiles()
{
    int created = 0;
    int createdVersion = 0;
    const auto countingCreate = [&](SqliteExecutor &db, int version) {
        ++created;
        createdVersion = version;
        createTable(db, version);
    };
    {
        // The inner scope destroys the handle and the service before the file is read directly and
        // then opened by a second service.
        HostSqliteService service(m_dir->path());
        const auto db = service.openDatabase(pathOf("v.db"), 3, countingCreate);
        QCOMPARE(created, 0); // opened on first use only
        QVERIFY(FutureWait::finished(db->insert("INSERT INTO t (v) VALUES (?)", {"kept"})));
        QCOMPARE(created, 1);
        QCOMPARE(createdVersion, 3);
    }
    QCOMPARE(userVersion(pathOf("v.db")), 3);

    HostSqliteService reopened(m_dir->path());
    const auto db = reopened.openDatabase(pathOf("v.db"), 3, countingCreate);
    auto rows = db->queryTable("t");
    QVERIFY(FutureWait::finished(rows));
    // The count is still 1: the file already has version 3, so the callback is not run again, and
    // the row written before is still there.
    QCOMPARE(created, 1);
    QCOMPARE(rows.result().size(), 1);
    QCOMPARE(rows.result().first().value("v"), QVariant("kept"));
}

void TestHostSqliteService::failedCreationIsRetried()
{
    int attempts = 0;
    // Creates the table before failing, so the second attempt can succeed only if the first one
    // was rolled back; otherwise CREATE TABLE would report that t already exists.
    const auto failingOnce = [&](SqliteExecutor &db, int version) {
        createTable(db, version);
        if (++attempts == 1)
            db.execute("INSERT INTO missing VALUES (1)");
    };
    HostSqliteService service(m_dir->path());
    const auto db = service.openDatabase(pathOf("retry.db"), 1, failingOnce);

    auto failed = db->queryTable("t");
    // A future that ends in an error counts as finished too, so success or failure has to be
    // checked separately.
    QVERIFY(FutureWait::finished(failed));
    QVERIFY(FutureWait::failure(failed).contains("no such table: missing"));
    // Version 0 marks the file as not yet created, which is why the next query runs the callback
    // again.
    QCOMPARE(userVersion(pathOf("retry.db")), 0);

    auto retried = db->queryTable("t");
    QVERIFY(FutureWait::finished(retried));
    QCOMPARE(FutureWait::failure(retried), QString());
    QCOMPARE(attempts, 2);
    QCOMPARE(userVersion(pathOf("retry.db")), 1);
}

void TestHostSqliteService::upgradesOlderFilesOnce_data()
{
    QTest::addColumn<bool>("failing");
    QTest::newRow("upgrade succeeds") << false;
    QTest::newRow("upgrade fails and leaves the file as it was") << true;
}

void TestHostSqliteService::upgradesOlderFilesOnce()
{
    QFETCH(bool, failing);
    {
        HostSqliteService service(m_dir->path());
        const auto db = service.openDatabase(pathOf("u.db"), 1, createTable);
        QVERIFY(FutureWait::finished(db->insert("INSERT INTO t (v) VALUES (?)", {"from version 1"})));
    }
    QList<std::pair<int, int>> upgrades;
    // The column is added before the failing insert, so the failing row breaks off an upgrade that
    // has already made a change.
    const auto upgrade = [&](SqliteExecutor &db, int from, int to) {
        upgrades.append({from, to});
        db.execute("ALTER TABLE t ADD COLUMN w");
        if (failing)
            db.execute("INSERT INTO missing VALUES (1)");
    };
    HostSqliteService service(m_dir->path());
    const auto db = service.openDatabase(pathOf("u.db"), 2, createTable, upgrade);
    auto rows = db->queryTable("t");
    QVERIFY(FutureWait::finished(rows));
    // One call from 1 to 2 is expected in both rows. The extra parentheses keep the commas from
    // being read as separate macro arguments.
    QCOMPARE(upgrades, (QList<std::pair<int, int>>{{1, 2}}));
    if (failing) {
        QVERIFY(FutureWait::failure(rows).contains("no such table: missing"));
        QCOMPARE(userVersion(pathOf("u.db")), 1);
        return;
    }
    QCOMPARE(rows.result().size(), 1);
    QCOMPARE(rows.result().first().value("v"), QVariant("from version 1"));
    QVERIFY(rows.result().first().contains("w"));
    QCOMPARE(userVersion(pathOf("u.db")), 2);

    // Reopened at the same version, nothing is upgraded again.
    HostSqliteService reopened(m_dir->path());
    // This handle is a temporary that is gone after the statement; the service lives on, and the
    // query must still finish.
    auto again = reopened.openDatabase(pathOf("u.db"), 2, createTable, upgrade)->queryTable("t");
    QVERIFY(FutureWait::finished(again));
    QCOMPARE(upgrades.size(), 1);
}

void TestHostSqliteService::refusesASymbolicLink()
{
    {
        HostSqliteService service(m_dir->path());
        // Creates a valid database first, so that the link leads to a usable file and the later
        // failure is due to the link itself.
        QVERIFY(FutureWait::finished(service.openDatabase(pathOf("real.db"), 1, createTable)->queryTable("t")));
    }
    QVERIFY(QFile::link(pathOf("real.db"), pathOf("link.db")));
    HostSqliteService service(m_dir->path());
    // openDatabase() still returns a handle here; the refusal arrives through the future of the
    // first query.
    auto rows = service.openDatabase(pathOf("link.db"), 1, createTable)->queryTable("t");
    QVERIFY(FutureWait::finished(rows));
    QVERIFY(FutureWait::failedWith<SqliteError>(rows));
}

void TestHostSqliteService::bindsAndReadsEveryType_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("readBack");
    QTest::newRow("null") << QVariant() << QVariant();
    // SQLite has a single integer type of up to 64 bits, so int and bool both come back as qint64,
    // true as 1.
    QTest::newRow("int") << QVariant(-7) << QVariant(qint64(-7));
    QTest::newRow("64-bit") << QVariant(qint64(1) << 62) << QVariant(qint64(1) << 62);
    QTest::newRow("bool") << QVariant(true) << QVariant(qint64(1));
    QTest::newRow("double") << QVariant(2.5) << QVariant(2.5);
    QTest::newRow("text") << QVariant(QStringLiteral("Tô màu 🎨")) << QVariant(QStringLiteral("Tô màu 🎨"));
    // A null QString must be stored as empty text, not as NULL, which would come back as an
    // invalid QVariant.
    QTest::newRow("empty text is not null") << QVariant(QString()) << QVariant(QString(""));
    // The explicit length of 5 keeps the leading zero byte, which must not cut the blob short
    // either.
    QTest::newRow("blob") << QVariant(QByteArray("\x00\x89PNG", 5)) << QVariant(QByteArray("\x00\x89PNG", 5));
    QTest::newRow("text that looks like SQL")
        << QVariant(QStringLiteral("x'); DROP TABLE t; --")) << QVariant(QStringLiteral("x'); DROP TABLE t; --"));
}

void TestHostSqliteService::bindsAndReadsEveryType()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, readBack);

    HostSqliteService service(m_dir->path());
    const auto db = service.openDatabase(pathOf("types.db"), 1, createTable);
    QVERIFY(FutureWait::finished(db->insert("INSERT INTO t (v) VALUES (?)", {value})));
    auto rows = db->queryTable("t");
    QVERIFY(FutureWait::finished(rows));
    QCOMPARE(rows.result().size(), 1);
    const QVariant stored = rows.result().first().value("v");
    // QVariant compares numbers of different types by value, so int 1 equals qint64 1; only the
    // type check tells them apart.
    QCOMPARE(stored.typeId(), readBack.typeId());
    QCOMPARE(stored, readBack);
}

void TestHostSqliteService::transactionRollsBackOnFailure()
{
    HostSqliteService service(m_dir->path());
    const auto db = service.openDatabase(pathOf("tx.db"), 1, createTable);
    auto failed = db->transaction([](SqliteExecutor &tx) {
        tx.insert("INSERT INTO t (id, v) VALUES (?, ?)", {1, "first"});
        // Repeats primary key 1, so this insert fails after the one before it has already
        // succeeded within the transaction.
        tx.insert("INSERT INTO t (id, v) VALUES (?, ?)", {1, "same id"});
    });
    QVERIFY(FutureWait::finished(failed));
    QVERIFY(FutureWait::failedWith<SqliteError>(failed));
    QVERIFY(FutureWait::failure(failed).contains("UNIQUE constraint failed"));

    // Nothing of the failed unit remains, and the connection is usable (no transaction left open).
    auto committed = db->transaction([](SqliteExecutor &tx) {
        tx.insert("INSERT INTO t (id, v) VALUES (?, ?)", {2, "second"});
    });
    // Queued after the second transaction, so once this query has finished, `committed` can be
    // read without a wait of its own.
    auto rows = db->queryTable("t");
    QVERIFY(FutureWait::finished(rows));
    QCOMPARE(FutureWait::failure(committed), QString());
    QCOMPARE(rows.result().size(), 1);
    QCOMPARE(rows.result().first().value("id"), QVariant(qint64(2)));
}

void TestHostSqliteService::refusesMalformedStatements_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("syntax error") << QStringLiteral("INSER INTO t (v) VALUES (?)") << QVariantList {1} << QStringLiteral("syntax error");
    // The insert ahead of the semicolon is valid, so the text must be refused as a whole; the
    // final check finds neither a new row nor a dropped table.
    QTest::newRow("second statement") << QStringLiteral("INSERT INTO t (v) VALUES (?); DROP TABLE t") << QVariantList {1}
                                      << QStringLiteral("More than one SQL statement");
    // SQLite itself treats unbound parameters as NULL, so a missing argument is noticed only if
    // the service compares the counts.
    QTest::newRow("too few arguments") << QStringLiteral("INSERT INTO t (id, v) VALUES (?, ?)") << QVariantList {1}
                                       << QStringLiteral("takes 2 arguments, 1 given");
    QTest::newRow("too many arguments") << QStringLiteral("INSERT INTO t (v) VALUES (?)") << QVariantList {1, 2}
                                        << QStringLiteral("takes 1 arguments, 2 given");
    QTest::newRow("unstorable argument") << QStringLiteral("INSERT INTO t (v) VALUES (?)") << QVariantList {QVariant(QPoint(1, 2))}
                                         << QStringLiteral("type SQLite cannot store");
}

void TestHostSqliteService::refusesMalformedStatements()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, message);

    HostSqliteService service(m_dir->path());
    const auto db = service.openDatabase(pathOf("bad.db"), 1, createTable);
    auto failed = db->execute(sql, arguments);
    auto rows = db->queryTable("t");
    QVERIFY(FutureWait::finished(rows));
    QVERIFY(FutureWait::failedWith<SqliteError>(failed));
    // The second argument prints the actual message when the expected part is not found in it.
    QVERIFY2(FutureWait::failure(failed).contains(message), qPrintable(FutureWait::failure(failed)));
    QCOMPARE(rows.result().size(), 0);
}

void TestHostSqliteService::reportsChangesAndRowIds()
{
    HostSqliteService service(m_dir->path());
    const auto db = service.openDatabase(pathOf("changes.db"), 1, createTable);
    auto firstId = db->insert("INSERT INTO t (id, v) VALUES (?, ?)", {10, "a"});
    // Without an id, SQLite takes the largest one in the table plus one, here 10 + 1 = 11.
    auto secondId = db->insert("INSERT INTO t (v) VALUES (?)", {"b"});
    // Id 10 is taken, so nothing is inserted and 0 is expected. SQLite's last row id would still
    // be 11 from the insert before, so it cannot be returned unchecked.
    auto ignored = db->insert("INSERT OR IGNORE INTO t (id, v) VALUES (?, ?)", {10, "c"});
    auto updated = db->update("UPDATE t SET v = ? WHERE id >= ?", {"z", 10});
    auto removedNone = db->remove("t", "id = ?", {99});
    // An empty condition removes all rows, here ids 10 and 11, so the count is 2.
    auto removedAll = db->remove("t", QString(), {});
    QVERIFY(FutureWait::finished(removedAll));
    QCOMPARE(firstId.result(), 10);
    QCOMPARE(secondId.result(), 11);
    QCOMPARE(ignored.result(), 0);
    QCOMPARE(updated.result(), 2);
    QCOMPARE(removedNone.result(), 0);
    QCOMPARE(removedAll.result(), 2);
}

QTEST_GUILESS_MAIN(TestHostSqliteService)
#include "tst_host_sqlite_service.moc"
