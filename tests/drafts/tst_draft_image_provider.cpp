/*
 * Runs the draft store against real database files in a temporary folder. A call goes from the
 * test to the one DraftImageProvider, on to the HostSqliteService registered for that folder, and
 * comes back as a future that FutureWait waits for in the event loop. The provider and the
 * registry outlive a test, so init and cleanup set up and undo both around it. Helpers make
 * pictures and rows, and read the file on a separate connection to see what was really stored. The
 * last tests drive PaintingJournalStore, which keeps its journal in the same database.
 */
#include "app/pictures/draft_picture_text.h"
#include "app/providers/draft_image_provider.h"
#include "app/providers/painting_journal_store.h"
#include "future_wait.h"
#include "platform/service_registry.h"
#include "platform/services.h"
#include "services/sqlite/host_sqlite_service.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {
// Must equal the file name the store opens, because tests plant and inspect the file by this path;
// createsTheDatabaseOnFirstUse compares the two.
const QString databaseName = QStringLiteral("draft-image-db");

// Fills the picture with color and then draws an opaque diagonal over it, so pixel (3, 3) becomes
// (3, 252, 17). A test that looks for the fill color has to pick a pixel off the diagonal.
QByteArray pngOf(const QSize &size, QRgb color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    for (int i = 0; i < qMin(size.width(), size.height()); ++i)
        image.setPixel(i, i, qRgb(i % 256, 255 - i % 256, 17));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Random pixels hardly compress, so 1200 by 1200 of them at three bytes each stay about 4 MB as
// PNG. The fixed seed gives the same pixels on each run.
QByteArray noisePngOf(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = random.generate() | 0xff000000;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Leaves createTime unset, as the store itself stamps it when the save turns out to be an insert.
DraftImage saveOf(qint64 id, const QString &image, const QString &updateTime)
{
    return DraftImage {id, image, std::nullopt, updateTime};
}

// Accepts milliseconds or microseconds, so both "2024-05-01 14:03:07.512" and the same time ending
// in ".512345" pass. An unset or empty text does not.
bool isTimeText(const std::optional<QString> &text)
{
    static const QRegularExpression form(QStringLiteral(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}(\d{3})?$)"));
    return text && form.match(*text).hasMatch();
}

// Keeps the order of the drafts, so comparing the ids also checks the order in which rows are
// read.
QList<qint64> idsOf(const QList<DraftImage> &drafts)
{
    QList<qint64> ids;
    for (const DraftImage &draft : drafts)
        ids.append(draft.id);
    return ids;
}

// A file that cannot be opened gives the same empty result as an empty one, so compare only with
// content that is not empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A statement's single text value, read straight from the file past the service.
QString sqliteValue(const QString &path, const char *sql)
{
    // The connection is read-only, so looking at the file cannot create or change it. Going
    // through SQLite also shows commits that are still in the write-ahead log.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    // If this fails, statement stays null, the step below yields no row and the caller gets a null
    // string.
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    QString value;
    // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied into
    // value first.
    if (sqlite3_step(statement) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}
} // namespace

// The provider is shared by the tests while the folder and the service are new for each, so no
// test may rely on rows left by another.
class TestDraftImageProvider : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createsTheDatabaseOnFirstUse();
    void readsAnEmptyTable();
    void firstSaveInsertsAndLaterSavesUpdate();
    void insertsAndUpdatesRows();
    void deletesOneRow_data();
    void deletesOneRow();
    void draftsSurviveAReopen();
    void overlappingSavesKeepTheLaterPicture();
    void overlappingPictureSavesKeepTheLaterPicture();
    void savedPictureReadsBackAsThePng();
    void statementsRunInTheOrderIssued();
    void refusesAFileThatIsNotSqlite_data();
    void refusesAFileThatIsNotSqlite();
    void failsWithoutSqliteService();
    void migratesAVersion1Database();
    void savesTheDocumentWithItsRow();
    void aFailedSaveWritesNothing();
    void aRowSavedWithoutItsDocumentMakesTheDocumentStale();
    void aSaveCompactsOnlyItsOwnSitting_data();
    void aSaveCompactsOnlyItsOwnSitting();
    void theJournalKeepsItsOrderAndEnds();

private:
    // Computed on each call because init replaces the folder.
    QString databasePath() const { return QDir(m_dir->path()).filePath(databaseName); }
    void registerService();
    QList<DraftImage> allDrafts();

    std::unique_ptr<QTemporaryDir> m_dir;
    DraftImageProvider &m_store = DraftImageProvider::instance();
};

// Runs before each test function and, for those with data, before each data row. Replacing m_dir
// deletes the previous folder with its database, which cleanup has made the provider let go of by
// then.
void TestDraftImageProvider::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    registerService();
}

// Leaves the folder in place. A test can therefore call this and then registerService to imitate a
// restart of the program on the same file.
void TestDraftImageProvider::cleanup()
{
    DraftImageProvider::resetDatabaseForTesting();
    ServiceRegistry::instance().unregisterService(ServiceNames::sqlite);
}

void TestDraftImageProvider::registerService()
{
    ServiceRegistry::instance().registerService(ServiceNames::sqlite, std::make_shared<HostSqliteService>(m_dir->path()));
}

// A timeout gives an empty list, just like an empty table, so a test that expects no drafts has to
// ask the store directly. If the read failed, result() throws its error.
QList<DraftImage> TestDraftImageProvider::allDrafts()
{
    auto drafts = m_store.getAllDraftImages();
    if (!FutureWait::finished(drafts))
        return {};
    return drafts.result();
}

void TestDraftImageProvider::createsTheDatabaseOnFirstUse()
{
    QVERIFY(!QFile::exists(databasePath()));
    // Asking twice must give the same object, since statements keep their order only if they go
    // through one database.
    const auto database = m_store.database();
    QCOMPARE(database.get(), m_store.database().get());
    QCOMPARE(database->path(), databasePath());

    // The first statement is what brings the file into being, with the schema checked below.
    QVERIFY(FutureWait::finished(m_store.getAllDraftImages()));
    QCOMPARE(sqliteValue(databasePath(), "PRAGMA user_version"), QStringLiteral("2"));
    // The WAL mode is recorded in the file itself, which is why a separate connection can see it.
    QCOMPARE(sqliteValue(databasePath(), "PRAGMA journal_mode"), QStringLiteral("wal"));
    // SQLite keeps the statement's text, with its leading keywords in capitals.
    QCOMPARE(sqliteValue(databasePath(), "SELECT sql FROM sqlite_master WHERE name = 'DraftImage'"),
             QStringLiteral("CREATE TABLE DraftImage (id INTEGER PRIMARY KEY, image TEXT, created_at TEXT, updated_at TEXT)"));
}

void TestDraftImageProvider::readsAnEmptyTable()
{
    auto drafts = m_store.getAllDraftImages();
    QVERIFY(FutureWait::finished(drafts));
    // Compared before result() is used, because result() would throw the failure and hide which
    // check went wrong.
    QCOMPARE(FutureWait::failure(drafts), QString());
    QVERIFY(drafts.result().isEmpty());
}

// The same call made twice takes two paths. The insert stamps its own creation time and stores an
// empty update time, dropping the one passed in; the update stores the passed update time and
// leaves the creation time alone.
void TestDraftImageProvider::firstSaveInsertsAndLaterSavesUpdate()
{
    auto first = m_store.insertOrUpdate(saveOf(42, "[1,2,3]", "2024-05-01 14:03:07.512"));
    QVERIFY(FutureWait::finished(first));
    QCOMPARE(FutureWait::failure(first), QString());

    const QList<DraftImage> afterFirst = allDrafts();
    QCOMPARE(afterFirst.size(), 1);
    QCOMPARE(afterFirst.first().id, 42);
    QCOMPARE(afterFirst.first().image, std::optional<QString>("[1,2,3]"));
    QVERIFY(isTimeText(afterFirst.first().createTime));
    // The 14:03:07.512 given to the first save is not stored: an empty text marks a row that was
    // never updated.
    QCOMPARE(afterFirst.first().updateTime, std::optional<QString>(""));

    auto second = m_store.insertOrUpdate(saveOf(42, "[4,5]", "2024-05-02 09:00:00.001"));
    QVERIFY(FutureWait::finished(second));
    QCOMPARE(FutureWait::failure(second), QString());

    const QList<DraftImage> afterSecond = allDrafts();
    QCOMPARE(afterSecond.size(), 1);
    QCOMPARE(afterSecond.first().image, std::optional<QString>("[4,5]"));
    QCOMPARE(afterSecond.first().updateTime, std::optional<QString>("2024-05-02 09:00:00.001"));
    QCOMPARE(afterSecond.first().createTime, afterFirst.first().createTime);
}

void TestDraftImageProvider::insertsAndUpdatesRows()
{
    // The four statements are issued without waiting in between. They run in this order, so
    // waiting for the last one is enough.
    auto id = m_store.insertDraftImage(DraftImage {9, "[9]", "2024-01-01 00:00:00.000", std::nullopt});
    auto duplicate = m_store.insertDraftImage(DraftImage {9, "[10]", std::nullopt, std::nullopt});
    // Row 9 exists by now, so one row changes. The creation time "ignored" must not reach the
    // table, as the final comparison shows.
    auto changed = m_store.updateDraftImage(DraftImage {9, "[11]", "ignored", "2024-01-02 00:00:00.000"});
    // No row has id 8: the update succeeds, reports 0 changed rows and inserts nothing.
    auto unchanged = m_store.updateDraftImage(DraftImage {8, "[8]", std::nullopt, "2024-01-02 00:00:00.000"});
    QVERIFY(FutureWait::finished(unchanged));

    QCOMPARE(id.result(), 9);
    const std::optional<SqliteError> duplicateError = FutureWait::failureOf<SqliteError>(duplicate);
    QVERIFY(duplicateError);
    // This is SQLite's extended result code; the plain SQLITE_CONSTRAINT would not tell a
    // duplicate id from another broken constraint.
    QCOMPARE(duplicateError->code(), SQLITE_CONSTRAINT_PRIMARYKEY);
    QVERIFY(duplicateError->message().contains("UNIQUE constraint failed"));
    QCOMPARE(changed.result(), 1);
    QCOMPARE(unchanged.result(), 0);
    QCOMPARE(allDrafts(), (QList<DraftImage> {{9, "[11]", "2024-01-01 00:00:00.000", "2024-01-02 00:00:00.000"}}));
}

void TestDraftImageProvider::deletesOneRow_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QList<qint64>>("remaining");
    QTest::newRow("present") << qint64(2) << QList<qint64> {1, 3};
    // Deleting an id that is not there counts as success and leaves the other rows alone.
    QTest::newRow("absent") << qint64(7) << QList<qint64> {1, 2, 3};
}

void TestDraftImageProvider::deletesOneRow()
{
    QFETCH(qint64, id);
    QFETCH(QList<qint64>, remaining);

    // Saved as 3, 1, 2 but expected back as 1, 2, 3, so the read must sort by id. The saves need
    // no waiting, because the delete is queued behind them.
    for (const qint64 existing : {3, 1, 2})
        m_store.insertOrUpdate(saveOf(existing, "[0]", "t"));
    auto deleted = m_store.deleteDraftImage(id);
    QVERIFY(FutureWait::finished(deleted));
    QCOMPARE(FutureWait::failure(deleted), QString());
    QCOMPARE(idsOf(allDrafts()), remaining);
}

void TestDraftImageProvider::draftsSurviveAReopen()
{
    QVERIFY(FutureWait::finished(m_store.insertOrUpdate(saveOf(5, "[5,6]", "t"))));
    const QList<DraftImage> saved = allDrafts();
    // Without this check, two empty lists from failed waits would compare equal at the end and
    // prove nothing.
    QCOMPARE(saved.size(), 1);

    // Drops the open database and the service, so the drafts read next have to come from the file.
    cleanup();
    registerService();
    QCOMPARE(allDrafts(), saved);
}

void TestDraftImageProvider::overlappingSavesKeepTheLaterPicture()
{
    // Both saves are under way before either has finished. If each looked for row 77 before the
    // other wrote it, both would insert and the second would fail on the primary key.
    auto earlier = m_store.insertOrUpdate(saveOf(77, "[1]", "2024-05-01 10:00:00.000"));
    auto later = m_store.insertOrUpdate(saveOf(77, "[2]", "2024-05-01 10:00:01.000"));
    QVERIFY(FutureWait::finished(later));
    QCOMPARE(FutureWait::failure(earlier), QString());
    QCOMPARE(FutureWait::failure(later), QString());

    const QList<DraftImage> drafts = allDrafts();
    QCOMPARE(drafts.size(), 1);
    QCOMPARE(drafts.first().image, std::optional<QString>("[2]"));
    // An insert would have stored an empty update time, so this text shows that the second save
    // found the row of the first.
    QCOMPARE(drafts.first().updateTime, std::optional<QString>("2024-05-01 10:00:01.000"));
}

void TestDraftImageProvider::overlappingPictureSavesKeepTheLaterPicture()
{
    // The earlier picture is noise, megabytes of PNG, so its encoding finishes last.
    const QByteArray earlierPng = noisePngOf(QSize(1200, 1200));
    // Sixteen pixels encode almost at once. Were pictures written as soon as their encoding
    // finished, this one would go in first and the noise would overwrite it.
    const QByteArray laterPng = pngOf(QSize(4, 4), qRgb(10, 200, 10));
    auto earlier = m_store.saveDraftPicture(31, earlierPng);
    auto later = m_store.saveDraftPicture(31, laterPng);
    QVERIFY(FutureWait::finished(earlier));
    QVERIFY(FutureWait::finished(later));
    QCOMPARE(FutureWait::failure(earlier), QString());
    QCOMPARE(FutureWait::failure(later), QString());

    const QList<DraftImage> drafts = allDrafts();
    QCOMPARE(drafts.size(), 1);
    QCOMPARE(DraftPictureText::decode(*drafts.first().image), laterPng);
    // A stamped update time means that the later save ran as an update, after the insert of the
    // earlier one.
    QVERIFY(isTimeText(drafts.first().updateTime));
}

void TestDraftImageProvider::savedPictureReadsBackAsThePng()
{
    const QByteArray png = pngOf(QSize(320, 240), qRgba(30, 60, 90, 128));
    auto saved = m_store.saveDraftPicture(12, png);
    QVERIFY(FutureWait::finished(saved));
    QCOMPARE(FutureWait::failure(saved), QString());

    const QList<DraftImage> drafts = allDrafts();
    QCOMPARE(drafts.size(), 1);
    // The picture is stored as a text list of its bytes in decimal; these eight are the signature
    // that starts a PNG.
    QVERIFY(drafts.first().image->startsWith("[137,80,78,71,13,10,26,10,"));
    QVERIFY(isTimeText(drafts.first().createTime));
    QCOMPARE(drafts.first().updateTime, std::optional<QString>(""));
    const QByteArray decoded = DraftPictureText::decode(*drafts.first().image);
    QCOMPARE(decoded, png);
    // Pixel (100, 50) is off the diagonal, so it must still have the fill color, with its alpha of
    // 128.
    QCOMPARE(QImage::fromData(decoded).pixel(100, 50), qRgba(30, 60, 90, 128));
}

void TestDraftImageProvider::statementsRunInTheOrderIssued()
{
    // Nothing is awaited until the end: each statement must see the effect of those before it.
    auto firstInsert = m_store.insertDraftImage(DraftImage {1, "[1]", "t", ""});
    auto readAfterInsert = m_store.getAllDraftImages();
    auto update = m_store.updateDraftImage(DraftImage {1, "[2]", std::nullopt, "u"});
    auto secondInsert = m_store.insertDraftImage(DraftImage {2, "[3]", "t", ""});
    auto deletion = m_store.deleteDraftImage(1);
    auto readAfterDelete = m_store.getAllDraftImages();
    QVERIFY(FutureWait::finished(readAfterDelete));

    QCOMPARE(firstInsert.result(), 1);
    // A read shows the table as it was at its turn: row 1 still has "[1]" here, although it has
    // since been updated and deleted.
    QCOMPARE(readAfterInsert.result(), (QList<DraftImage> {{1, "[1]", "t", ""}}));
    QCOMPARE(update.result(), 1);
    QCOMPARE(secondInsert.result(), 2);
    QCOMPARE(FutureWait::failure(deletion), QString());
    QCOMPARE(readAfterDelete.result(), (QList<DraftImage> {{2, "[3]", "t", ""}}));
}

void TestDraftImageProvider::refusesAFileThatIsNotSqlite_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("text") << QByteArray("These are my notes, not a database.\n").repeated(40);
    QTest::newRow("png") << pngOf(QSize(64, 64), qRgb(1, 2, 3));
    // Three bytes are fewer than the 100-byte header of a SQLite file; even so, this must not be
    // taken for a new, empty database.
    QTest::newRow("short") << QByteArray("xyz");
}

void TestDraftImageProvider::refusesAFileThatIsNotSqlite()
{
    QFETCH(QByteArray, content);
    {
        // The inner block closes the file, which flushes the content to disk before the store
        // opens it.
        QFile file(databasePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    auto read = m_store.getAllDraftImages();
    // Issued before the read has failed, so this covers a statement already waiting when the
    // database cannot be opened: it has to fail too, not hang.
    auto write = m_store.insertOrUpdate(saveOf(1, "[1]", "t"));
    QVERIFY(FutureWait::finished(write));
    const std::optional<SqliteError> readError = FutureWait::failureOf<SqliteError>(read);
    QVERIFY(readError);
    QCOMPARE(readError->code(), SQLITE_NOTADB);
    QVERIFY2(readError->message().contains("file is not a database"), qPrintable(readError->message()));
    // The message names the file, so that whoever reads it can tell which one was refused.
    QVERIFY(readError->message().contains(databasePath()));
    QVERIFY(FutureWait::failedWith<SqliteError>(write));
    // The refused file may be something of the user's, so it must keep its bytes, and no journal
    // or other file may appear beside it.
    QCOMPARE(readFile(databasePath()), content);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList {databaseName});

    // The failed open left nothing behind: once the file is gone, the next operation opens anew.
    QVERIFY(QFile::remove(databasePath()));
    auto retried = m_store.insertOrUpdate(saveOf(1, "[1]", "t"));
    QVERIFY(FutureWait::finished(retried));
    QCOMPARE(FutureWait::failure(retried), QString());
    QCOMPARE(idsOf(allDrafts()), QList<qint64> {1});
}

void TestDraftImageProvider::failsWithoutSqliteService()
{
    ServiceRegistry::instance().unregisterService(ServiceNames::sqlite);
    // The missing service is reported through the future, not thrown by the call, so callers have
    // one place to handle failures.
    auto read = m_store.getAllDraftImages();
    QVERIFY(FutureWait::finished(read));
    QVERIFY(FutureWait::failedWith<ServiceUnavailable>(read));

    // Nothing was kept from the failed attempt: with the service back, the store works.
    registerService();
    QVERIFY(FutureWait::finished(m_store.insertOrUpdate(saveOf(3, "[3]", "t"))));
    QCOMPARE(idsOf(allDrafts()), QList<qint64> {3});
}

// A database as the previous release left it: its one table, made with its statement, and
// schema version 1.
void writeVersion1Database(const QString &path, const QList<DraftImage> &drafts)
{
    // QVERIFY and QCOMPARE return only from this helper when they fail, so the caller has to check
    // QTest::currentTestFailed() before it goes on.
    sqlite3 *db = nullptr;
    QVERIFY(sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK);
    QVERIFY(sqlite3_exec(db, "Create TABLE DraftImage (id INTEGER PRIMARY KEY, image TEXT, created_at TEXT, updated_at TEXT)",
                         nullptr, nullptr, nullptr) == SQLITE_OK);
    for (const DraftImage &draft : drafts) {
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT Into DraftImage (id, image, created_at, updated_at) VALUES (?,?,?,?)", -1, &insert, nullptr);
        sqlite3_bind_int64(insert, 1, draft.id);
        // The three optionals are read without a check, so each draft passed in needs an image and
        // both times, if only as empty texts.
        const QByteArray image = draft.image->toUtf8(), created = draft.createTime->toUtf8(), updated = draft.updateTime->toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, so the binding does not
        // depend on the lifetime of these arrays.
        sqlite3_bind_text(insert, 2, image.constData(), int(image.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, created.constData(), int(created.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, updated.constData(), int(updated.size()), SQLITE_TRANSIENT);
        QCOMPARE(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_finalize(insert);
    }
    QVERIFY(sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr) == SQLITE_OK);
    sqlite3_close(db);
}

// DraftSave takes its parts as futures, so that a save can be issued while they are still being
// encoded; here they are ready from the start. The line art is the same for each id, but its
// address contains the id.
DraftSave documentSave(qint64 id, const QByteArray &png, const QByteArray &document)
{
    return DraftSave {id, QtFuture::makeReadyFuture(png), QtFuture::makeReadyFuture(document),
                      QtFuture::makeReadyFuture(QByteArray("line art")), QStringLiteral("https://example.test/%1.png").arg(id)};
}

void TestDraftImageProvider::migratesAVersion1Database()
{
    // One row was never updated and one was, so both forms of updated_at have to come through the
    // migration unchanged.
    const QList<DraftImage> drafts = {
        {3, DraftPictureText::encode(pngOf(QSize(8, 8), 0xff102030)), "2024-05-01 10:00:00.000", ""},
        {9, DraftPictureText::encode(pngOf(QSize(5, 7), 0x80405060)), "2024-05-02 10:00:00.000", "2024-05-03 11:00:00.000"},
    };
    writeVersion1Database(databasePath(), drafts);
    // Stops here if the old file could not be written, since the checks below would then test
    // something else.
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(allDrafts(), drafts);
    QCOMPARE(sqliteValue(databasePath(), "PRAGMA user_version"), QStringLiteral("2"));
    auto opening = m_store.readDraftForOpening(9);
    QVERIFY(FutureWait::finished(opening));
    QVERIFY(opening.result().exists);
    QCOMPARE(opening.result().image, drafts.at(1).image);
    // A row from version 1 has a picture but no document; opening it must succeed with the picture
    // alone.
    QVERIFY(opening.result().document.isEmpty());

    // The migrated file takes documents, and reopens as version 2 without migrating again.
    QVERIFY(FutureWait::finished(m_store.saveDraft(documentSave(3, pngOf(QSize(4, 4), 0xff00ff00), "doc"))));
    cleanup();
    registerService();
    auto reopened = m_store.readDraftForOpening(3);
    QVERIFY(FutureWait::finished(reopened));
    QCOMPARE(reopened.result().document, QByteArray("doc"));
    // Saving draft 3 updated its migrated row and did not add a third one.
    QCOMPARE(allDrafts().size(), 2);
}

void TestDraftImageProvider::savesTheDocumentWithItsRow()
{
    const QByteArray png = pngOf(QSize(6, 6), 0xff112233);
    // The spy has to be connected before the save, or it could miss the signal.
    QSignalSpy changed(&m_store, &DraftImageProvider::draftsChanged);
    auto saved = m_store.saveDraft(documentSave(12, png, "first document"));
    QVERIFY(FutureWait::finished(saved));
    QCOMPARE(FutureWait::failure(saved), QString());
    // The signal may come after the future has finished, so this keeps the event loop running
    // until it arrives.
    QTRY_COMPARE(changed.size(), 1);
    // The same id again: the document has to be replaced, as the opening below expects the second
    // one.
    QVERIFY(FutureWait::finished(m_store.saveDraft(documentSave(12, png, "second document"))));

    auto opening = m_store.readDraftForOpening(12);
    QVERIFY(FutureWait::finished(opening));
    QCOMPARE(opening.result().document, QByteArray("second document"));
    QCOMPARE(opening.result().lineArt, QByteArray("line art"));
    QCOMPARE(opening.result().lineArtUrl, QStringLiteral("https://example.test/12.png"));
    QCOMPARE(DraftPictureText::decode(*opening.result().image), png);

    QVERIFY(FutureWait::finished(m_store.deleteDraftImage(12)));
    // Deleting the draft must take its document along; one left behind could turn up under a later
    // draft with the same id.
    QCOMPARE(sqliteValue(databasePath(), "SELECT count(*) FROM DraftDocument"), QStringLiteral("0"));
    auto gone = m_store.readDraftForOpening(12);
    QVERIFY(FutureWait::finished(gone));
    // A draft that is not there is an ordinary answer with exists false, not a failed future.
    QVERIFY(!gone.result().exists);
}

void TestDraftImageProvider::aFailedSaveWritesNothing()
{
    QVERIFY(FutureWait::finished(m_store.saveDraft(documentSave(4, pngOf(QSize(3, 3), 0xff000000), "kept"))));
    // The empty picture makes the save fail, while its document "lost" is fine by itself. Row and
    // document must be written together or not at all.
    DraftSave failing = documentSave(4, QByteArray(), "lost");
    auto failed = m_store.saveDraft(failing);
    QVERIFY(FutureWait::finished(failed));
    QVERIFY(FutureWait::failedWith<DraftSaveError>(failed));

    auto opening = m_store.readDraftForOpening(4);
    QVERIFY(FutureWait::finished(opening));
    QCOMPARE(opening.result().document, QByteArray("kept"));
}

void TestDraftImageProvider::aRowSavedWithoutItsDocumentMakesTheDocumentStale()
{
    QVERIFY(FutureWait::finished(m_store.saveDraft(documentSave(8, pngOf(QSize(3, 3), 0xff000000), "old painting"))));
    // A program that knows only the row saves over it.
    QVERIFY(FutureWait::finished(m_store.insertOrUpdate(saveOf(8, "[1,2]", "2099-01-01 00:00:00.000"))));

    auto opening = m_store.readDraftForOpening(8);
    QVERIFY(FutureWait::finished(opening));
    // The old document no longer matches the picture in the row, so it is held back and reported
    // as stale, and the row's picture is what gets opened.
    QVERIFY(opening.result().staleDocument);
    QVERIFY(opening.result().document.isEmpty());
    QCOMPARE(opening.result().image, std::optional<QString>("[1,2]"));
}

void TestDraftImageProvider::aSaveCompactsOnlyItsOwnSitting_data()
{
    QTest::addColumn<qint64>("sittingPicture");
    QTest::addColumn<int>("entriesLeft");
    QTest::addColumn<QByteArray>("base");
    // Draft 5 is saved during its own sitting: the saved document becomes the new base and the two
    // entries it already contains are dropped.
    QTest::newRow("the saved picture's") << qint64(5) << 0 << QByteArray("saved");
    // Draft 5 is saved while the sitting belongs to picture 6, so the base and both entries must
    // stay, or unsaved strokes of picture 6 would be lost.
    QTest::newRow("another picture's") << qint64(6) << 2 << QByteArray("base");
}

void TestDraftImageProvider::aSaveCompactsOnlyItsOwnSitting()
{
    QFETCH(qint64, sittingPicture);
    QFETCH(int, entriesLeft);
    QFETCH(QByteArray, base);

    PaintingJournalStore::Sitting sitting;
    sitting.pictureId = sittingPicture;
    sitting.unsaved = true;
    // Neither this nor the appends are waited for; the test relies on the journal and the save
    // keeping the order in which they were issued.
    PaintingJournalStore::begin(sitting, QtFuture::makeReadyFuture(QByteArray("base")), QtFuture::makeReadyFuture(QByteArray()));
    PaintingJournalStore::append([] { return QByteArray("one"); });
    PaintingJournalStore::append([] { return QByteArray("two"); });
    QVERIFY(FutureWait::finished(m_store.saveDraft(documentSave(5, pngOf(QSize(3, 3), 0xff000000), "saved"))));
    // Written after the save was issued: stays in the journal.
    PaintingJournalStore::append([] { return QByteArray("three"); });

    auto recovered = PaintingJournalStore::read();
    QVERIFY(FutureWait::finished(recovered));
    QVERIFY(recovered.result().has_value());
    QCOMPARE(recovered.result()->sitting.base, base);
    // The extra one is "three": 0 + 1 entries after a save of the sitting's own picture, 2 + 1
    // after a save of another.
    QCOMPARE(recovered.result()->entries.size(), entriesLeft + 1);
    QCOMPARE(recovered.result()->entries.last(), QByteArray("three"));
    // After its own save the sitting counts as saved even though "three" is in the journal, so the
    // flag alone does not tell whether there is something to recover.
    QCOMPARE(recovered.result()->sitting.unsaved, entriesLeft != 0);
}

void TestDraftImageProvider::theJournalKeepsItsOrderAndEnds()
{
    PaintingJournalStore::Sitting sitting;
    sitting.pictureId = 21;
    sitting.lineArtUrl = QStringLiteral("https://example.test/21.png");
    PaintingJournalStore::begin(sitting, QtFuture::makeReadyFuture(QByteArray()), QtFuture::makeReadyFuture(QByteArray("lines")));
    auto empty = PaintingJournalStore::read();
    QVERIFY(FutureWait::finished(empty));
    QVERIFY2(!empty.result().has_value(), "a sitting with nothing in it is not worth recovering");

    QList<QByteArray> written;
    for (int i = 0; i < 50; ++i) {
        written.append(QByteArray::number(i));
        // The function may run after the loop has moved on, so i is captured by value; a reference
        // could yield a later number or none at all.
        PaintingJournalStore::append([i] { return QByteArray::number(i); });
    }
    auto recovered = PaintingJournalStore::read();
    QVERIFY(FutureWait::finished(recovered));
    // Entries are replayed on top of each other, so the order matters as much as the content: "0"
    // to "49", exactly as appended.
    QCOMPARE(recovered.result()->entries, written);
    QCOMPARE(recovered.result()->sitting.lineArtUrl, sitting.lineArtUrl);
    QCOMPARE(recovered.result()->sitting.pictureId, 21);
    QCOMPARE(recovered.result()->sitting.lineArt, QByteArray("lines"));

    // Ending another picture's sitting keeps this one; ending its own drops it and its journal.
    PaintingJournalStore::end(22);
    auto kept = PaintingJournalStore::read();
    QVERIFY(FutureWait::finished(kept));
    QVERIFY(kept.result().has_value());
    PaintingJournalStore::end(21);
    auto ended = PaintingJournalStore::read();
    QVERIFY(FutureWait::finished(ended));
    QVERIFY(!ended.result().has_value());
    // Looks at the table itself, because read() giving nothing would not show whether entries were
    // left behind.
    QCOMPARE(sqliteValue(databasePath(), "SELECT count(*) FROM DraftJournal"), QStringLiteral("0"));
}

// QImage can encode and decode PNG without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(TestDraftImageProvider)
#include "tst_draft_image_provider.moc"
