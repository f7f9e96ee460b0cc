/*
 * Puts the application's stored files under faults and checks what the user sees and what is left
 * on disk. Scoped objects make a fault and their destructors lift it: lowered capabilities, a
 * limit on file size, a locking helper process, overwritten pages. The database tests first store
 * drafts through the provider, then close the database so that the fault meets a closed file and
 * the next operation opens it anew. They drive the real screens, wait for a notice or a settled
 * grid, and compare the rows or the bytes of the file. The last two tests destroy the window while
 * background work still runs.
 */
#include "filled_png.h"
#include "paint_fixture.h"

#include "app/modules/draft_image/bindings/draft_image_binding.h"
#include "app/modules/draft_image/controllers/draft_image_controller.h"
#include "app/modules/draft_image/views/draft_image_view.h"
#include "app/modules/draft_image/views/widgets/draft_card.h"
#include "app/modules/draft_image/views/widgets/draft_grid.h"
#include "app/modules/paint/render/download_button.h"
#include "app/modules/paint/render/render_image_dialog.h"
#include "app/pictures/draft_picture_text.h"
#include "app/providers/draft_thumbnail_provider.h"
#include "framework/core/background_work.h"
#include "framework/core/controller_registry.h"
#include "framework/widgets/loading_overlay.h"
#include "services/file_size_limit.h"

#include <algorithm>

#include <QBuffer>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QThreadPool>

#include <sqlite3.h>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace coloring;

namespace {
const QString saveChangeFail = QStringLiteral("Save changes failed. Please try again!");
const QString saveImageFail = QStringLiteral("Save image failed! Please try again");

// DatabaseFault turns each value into a real fault on the file. Corrupt is the one that stays
// after the fault object is gone.
enum class StoreFault { corrupt, readOnly, locked, full };

QByteArray pngOf(const QColor &color, QSize size = {40, 50})
{
    return filledPng(size, color);
}

QByteArray readFile(const QString &path)
{
    // A file that cannot be opened reads as empty, so the result does not tell a missing file from
    // an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool store(qint64 id, const QByteArray &png)
{
    // Waits for the provider's work to end, so the row can be relied on in the next line of a
    // test.
    return finished(DraftImageProvider::instance().saveDraftPicture(id, png));
}

// Runs sql on the file through a connection of its own, as another program would.
bool execute(const QString &file, const QString &sql, const QVariantList &arguments = {})
{
    // Arguments bind by position: the first of the list goes to the first question mark, as SQLite
    // counts parameters from 1. Once a step fails, done stays false and the later ones are
    // skipped, while the finalize and close calls still run.
    sqlite3 *db = nullptr;
    bool done = sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK;
    sqlite3_stmt *statement = nullptr;
    done = done && sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK;
    // Owns the bytes of bound blobs and texts. SQLITE_STATIC makes SQLite use the pointer without
    // copying, so the bytes must live until the statement has been finalized. Growing the list
    // does not move them, as each QByteArray keeps its data on the heap.
    QByteArrayList kept;
    for (int i = 0; done && i < arguments.size(); ++i) {
        const QVariant &value = arguments.at(i);
        // In Qt 6 only a QVariant without a value (or one holding a null pointer) counts as null
        // here. An empty QByteArray goes on to the blob branch and is stored as a blob of length
        // 0.
        if (value.isNull()) {
            sqlite3_bind_null(statement, i + 1);
        } else if (value.typeId() == QMetaType::QByteArray) {
            kept.append(value.toByteArray());
            sqlite3_bind_blob(statement, i + 1, kept.last().constData(), int(kept.last().size()), SQLITE_STATIC);
        } else if (value.typeId() == QMetaType::QString) {
            kept.append(value.toString().toUtf8());
            sqlite3_bind_text(statement, i + 1, kept.last().constData(), int(kept.last().size()), SQLITE_STATIC);
        } else {
            sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        }
    }
    done = done && sqlite3_step(statement) != SQLITE_ERROR;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return done;
}

// A single integer a statement gives, read past the application.
qint64 number(const QString &file, const char *sql)
{
    // Gives -1 when the statement yields no row. The connection is read-only, so asking does not
    // change the file under test.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    const qint64 value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// Every file below folder, hidden ones too, relative to it.
QStringList filesBelow(const QString &folder)
{
    // Folders themselves are not listed, so an empty list may still mean that empty folders exist.
    // The order is that of the directory iterator, not sorted.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    return files;
}

// Root may write any file whatever its permissions. While this lives, the calling thread, and
// every thread it starts meanwhile, has given that power up, so a read-only file is read-only for
// root too. Does nothing for another user, whom permissions bind anyway.
class PermissionsBindRoot
{
public:
    PermissionsBindRoot()
    {
        // Another user has nothing to give up: the object holds at once, and m_dropped stays false
        // so the destructor changes nothing.
        if (geteuid() != 0) {
            m_holds = true;
            return;
        }
        // If the capabilities cannot be read, both flags stay false and holds() tells the caller
        // to skip.
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        // The sets are split into words of 32 bits. CAP_DAC_OVERRIDE is 1, so 1 / 32 picks word 0
        // and 1 % 32 gives bit 1, which the mask clears. Only the effective set is lowered; the
        // power stays in the permitted set, which is what lets the destructor raise it again.
        lowered[CAP_DAC_OVERRIDE / 32].effective &= ~(1u << (CAP_DAC_OVERRIDE % 32));
        m_dropped = syscall(SYS_capset, &m_header, lowered) == 0;
        m_holds = m_dropped;
    }

    ~PermissionsBindRoot()
    {
        // Capabilities belong to a thread, so this must run on the thread that constructed the
        // object. Threads started in between keep the lowered set for as long as they live.
        if (m_dropped)
            syscall(SYS_capset, &m_header, m_saved);
    }

    // Must be asked before relying on the fault; false means root can still write read-only files.
    bool holds() const { return m_holds; }

private:
    // Version 3 of the interface passes two data structures, hence the arrays of two. The 0 is the
    // process id field and stands for the calling thread.
    __user_cap_header_struct m_header {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] {};
    bool m_dropped = false;
    bool m_holds = false;
};

// No file of this process may grow past bytes while this lives: the writes fail as on a full disk.
class FileSizeLimited
{
public:
    explicit FileSizeLimited(qint64 bytes)
    {
        // Growing a file past the limit raises SIGXFSZ, whose default action ends the process.
        // This has to come before the limit is set, so that a write fails with an error the
        // application can report.
        FileSizeLimit::failWritesInsteadOfStopping();
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without privileges. The limit binds the whole process, all its
        // threads included, and applies to each file by itself, not to their sum.
        const rlimit limit {rlim_t(bytes), m_saved.rlim_max};
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }

    ~FileSizeLimited()
    {
        if (m_set)
            setrlimit(RLIMIT_FSIZE, &m_saved);
    }

    bool holds() const { return m_set; }

private:
    rlimit m_saved {};
    bool m_set = false;
};

// One of the faults a draft database meets, made on a closed file and undone when this goes.
class DatabaseFault
{
public:
    DatabaseFault(StoreFault fault, const QString &file)
        : m_file(file)
    {
        // Each case sets m_made by checking that the fault really took hold, and m_why for the
        // skip message should it not. The caller must have closed the database beforehand.
        switch (fault) {
        case StoreFault::corrupt: {
            // The table's first page, overwritten with noise: every reading of the table fails.
            const qint64 pageSize = number(file, "PRAGMA page_size");
            // The root page differs with the schema, so it is looked up. SQLite counts pages from
            // 1: with pages of 4096 bytes and root page 3, the noise starts at (3 - 1) * 4096 =
            // 8192. A root of 1 is refused because that page also holds the file's header and
            // schema, and -1 from number() means the table was not found.
            const qint64 root = number(file, "SELECT rootpage FROM sqlite_master WHERE name = 'DraftImage'");
            QFile damaged(file);
            m_made = pageSize > 0 && root > 1 && damaged.open(QIODevice::ReadWrite) && damaged.seek((root - 1) * pageSize)
                    && damaged.write(QByteArray(pageSize, '\xa5')) == pageSize;
            m_why = QStringLiteral("cannot damage the file");
            break;
        }
        case StoreFault::readOnly: {
            QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            // Held as a member so that the power stays given up for the whole life of the fault,
            // not just for the probe below.
            m_rootBound = std::make_unique<PermissionsBindRoot>();
            QFile probe(file);
            // The probe proves the fault: if the file can still be opened for writing, the test
            // would check nothing, so the fault counts as not made.
            m_made = m_rootBound->holds() && !probe.open(QIODevice::ReadWrite);
            m_why = QStringLiteral("this process may write a read-only file (no way to give up CAP_DAC_OVERRIDE)");
            break;
        }
        case StoreFault::locked:
            m_locker = std::make_unique<QProcess>();
            m_locker->start(QStringLiteral(DRAFT_STORE_HELPER), {QStringLiteral("hold-lock"), file});
            // Blocks until the helper reports the lock, at most 30 seconds. Going on earlier would
            // let the application write before the lock is there. The process then stays alive,
            // and with it the lock.
            m_made = m_locker->waitForReadyRead(30000) && m_locker->readLine().trimmed() == "locked";
            m_why = QStringLiteral("the helper could not lock the file");
            break;
        case StoreFault::full:
            // Room for what the file holds now, and not a byte more.
            m_full = std::make_unique<FileSizeLimited>(QFileInfo(file).size());
            m_made = m_full->holds();
            m_why = QStringLiteral("cannot limit the size of files");
            break;
        }
    }

    // The body runs before the members go, so the helper has ended and the permissions are back
    // before the size limit and the capabilities are restored. The file's owner may change its
    // mode without CAP_DAC_OVERRIDE. Noise written by the corrupt case remains.
    ~DatabaseFault()
    {
        if (m_locker) {
            // Closing its standard input is the signal for the helper to end. Waiting for it makes
            // sure the lock is gone when the test goes on.
            m_locker->closeWriteChannel();
            m_locker->waitForFinished(30000);
        }
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
    }

    bool made() const { return m_made; }
    // Has meaning only while made() is false; it is filled in when the fault succeeds too.
    QString why() const { return m_why; }

private:
    const QString m_file;
    bool m_made = false;
    QString m_why;
    std::unique_ptr<PermissionsBindRoot> m_rootBound;
    std::unique_ptr<QProcess> m_locker;
    std::unique_ptr<FileSizeLimited> m_full;
};

// Null when no card shows the draft; the tests call it for ids they have just found on the grid or
// stored themselves.
DraftCard *cardOf(DraftGrid *grid, qint64 id)
{
    for (DraftCard *card : grid->cards()) {
        if (card->id() == id)
            return card;
    }
    return nullptr;
}

// A failed picture counts as settled, so callers check Ready or Failed themselves. An empty grid
// gives true at once.
bool thumbnailsShown(DraftGrid *grid)
{
    const QList<DraftCard *> cards = grid->cards();
    return std::all_of(cards.cbegin(), cards.cend(), [](DraftCard *card) { return card->picture()->state() != PictureView::State::Loading; });
}

// The ids come in the order of the grid's cards, so comparing the list also checks the sorting.
QList<qint64> shownIds(DraftImageView *view)
{
    QList<qint64> ids;
    for (DraftCard *card : view->grid()->cards())
        ids.append(card->id());
    return ids;
}
} // namespace

// Lets the enum travel through the data tables as a column and come back through QFETCH.
Q_DECLARE_METATYPE(StoreFault)

class TestStoredFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aFailedSaveKeepsThePreviousPictureAndTheFile_data();
    void aFailedSaveKeepsThePreviousPictureAndTheFile();
    void theDraftsTabKeepsWhatItShowed_data();
    void theDraftsTabKeepsWhatItShowed();
    void aBrokenDraftShowsAnErrorMarkAndCanBeDeleted_data();
    void aBrokenDraftShowsAnErrorMarkAndCanBeDeleted();
    void aBrokenDraftStaysOnTheGrid();
    void aFailedDownloadLeavesNoFile_data();
    void aFailedDownloadLeavesNoFile();
    void closingTheWindowDuringADownloadKeepsTheFileWhole();
    void closingTheWindowWhileDraftsLoad();

private:
    DraftImageView *openDrafts() { return m_fixture->openDrafts(); }
    DownloadButton *openRenderDialog();
    // Closes the draft database, so that the next operation opens it anew.
    void closeDatabase() { DraftImageProvider::resetDatabaseForTesting(); }

    std::unique_ptr<PaintFixture> m_fixture;
};

void TestStoredFaults::init()
{
    m_fixture = std::make_unique<PaintFixture>();
    // The provider is a single instance that outlives the fixture, and the tests use the same
    // draft ids again with other pictures.
    DraftThumbnailProvider::instance().clear();
    m_fixture->routeDraftsAndHome();
}

void TestStoredFaults::cleanup()
{
    // Runs after a failed or skipped row too, so the next one starts without this window.
    m_fixture.reset();
}

DownloadButton *TestStoredFaults::openRenderDialog()
{
    // The future is already finished, so the dialog needs no painting behind it. The size of 120
    // by 150 is the one closingTheWindowDuringADownloadKeepsTheFileWhole looks for in the written
    // file. Returns null when the picture does not show in time.
    auto *dialog = new RenderImageDialog(QtFuture::makeReadyFuture(pngOf(Qt::darkCyan, {120, 150})));
    m_fixture->frame.navigator().showDialog(dialog);
    if (!QTest::qWaitFor([dialog] { return dialog->state() == RenderImageDialog::State::picture; }))
        return nullptr;
    return dialog->findChild<DownloadButton *>();
}

void TestStoredFaults::aFailedSaveKeepsThePreviousPictureAndTheFile_data()
{
    QTest::addColumn<StoreFault>("fault");
    QTest::newRow("corrupt") << StoreFault::corrupt;
    QTest::newRow("read-only") << StoreFault::readOnly;
    QTest::newRow("locked by another process") << StoreFault::locked;
    QTest::newRow("disk full") << StoreFault::full;
}

void TestStoredFaults::aFailedSaveKeepsThePreviousPictureAndTheFile()
{
    QFETCH(StoreFault, fault);
    const QByteArray previous = pngOf(Qt::yellow);
    QVERIFY(store(7, previous));
    // Opening the screen after this reads the draft from the file again.
    closeDatabase();
    PaintWidget *paint = m_fixture->openPaintScreen(false, 7);
    QVERIFY(paint);
    drawStroke(paint);
    // The stroke's journal entry is written before the fault is made.
    closeDatabase();

    {
        // The inner block bounds the life of the fault: it is lifted at the closing brace, before
        // the drafts are read back and saved a second time.
        DatabaseFault made(fault, m_fixture->databaseFile());
        // A fault that could not be made skips the row, as the save would then succeed for a
        // reason that has nothing to do with the application.
        if (!made.made())
            QSKIP(qPrintable(made.why()));
        NoticeSpy notices(m_fixture->frame.notices());
        // Has to be set before the click. It also demands the message: Qt Test fails the test if
        // an announced message does not come.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
            "^Error: DraftSaving Instance of 'DraftSaving' saveImageToDraft - error: .+")));
        click(button(paint, QStringLiteral("saveDraft")));
        QVERIFY(notices.waitFor(saveChangeFail));
        QTRY_VERIFY(!m_fixture->frame.frame().loading().isOverlayShown());
        QVERIFY(!notices.messages().contains(QStringLiteral("Saved changes successfully!")));
        // The strokes stay to be saved again.
        QVERIFY(paint->hasUnsavedWork());
        // The files are listed with the application's connection closed. The log's companions may
        // or may not remain then, so they are taken out of the list before it is compared.
        closeDatabase();
        // No stray copy of the drafts: only the database and the companions of its write-ahead log.
        const QStringList companions = {QStringLiteral("draft-image-db-shm"), QStringLiteral("draft-image-db-wal")};
        QStringList files = filesBelow(QFileInfo(m_fixture->databaseFile()).path());
        files.removeIf([&](const QString &file) { return companions.contains(file); });
        QCOMPARE(files, QStringList{QStringLiteral("draft-image-db")});
    }
    // The overwritten page is not put back, so there are no rows left to read or save to.
    if (fault == StoreFault::corrupt)
        return;
    const QList<DraftImage> drafts = m_fixture->drafts();
    QCOMPARE(drafts.size(), 1);
    // Compares the decoded bytes with those stored at the start, so a half-written or re-encoded
    // picture would be noticed.
    QCOMPARE(DraftPictureText::decode(drafts.first().image.value_or(QString())), previous);

    // With the fault gone, the same strokes save.
    NoticeSpy notices(m_fixture->frame.notices());
    click(button(paint, QStringLiteral("saveDraft")));
    QVERIFY(notices.waitFor(QStringLiteral("Saved changes successfully!")));
    // The notice alone would not prove a write; the stored picture must now differ from the yellow
    // one.
    QVERIFY(DraftPictureText::decode(m_fixture->drafts().first().image.value_or(QString())) != previous);
}

void TestStoredFaults::theDraftsTabKeepsWhatItShowed_data()
{
    QTest::addColumn<StoreFault>("fault");
    // Says whether reading the list is expected to fail, and so whether an error must be logged.
    // In both cases the grid must look the same afterwards.
    QTest::addColumn<bool>("readFails");
    QTest::newRow("corrupt") << StoreFault::corrupt << true;
    QTest::newRow("read-only") << StoreFault::readOnly << false;
    // Readers do not wait for another program's write: the database keeps a write-ahead log.
    QTest::newRow("locked by another process") << StoreFault::locked << false;
    QTest::newRow("disk full") << StoreFault::full << false;
}

void TestStoredFaults::theDraftsTabKeepsWhatItShowed()
{
    QFETCH(StoreFault, fault);
    QFETCH(bool, readFails);
    QVERIFY(store(5, pngOf(Qt::red)));
    QVERIFY(store(6, pngOf(Qt::green)));
    DraftImageView *view = openDrafts();
    QVERIFY(view);
    QTRY_VERIFY(thumbnailsShown(view->grid()));
    // Draft 6 was stored last and comes first.
    QCOMPARE(shownIds(view), (QList<qint64>{6, 5}));
    closeDatabase();
    // Two snapshots are taken: this one, and one with the fault in place. They differ for the
    // corrupt row alone, whose noise is part of the fault.
    const QByteArray fileBefore = readFile(m_fixture->databaseFile());

    DatabaseFault made(fault, m_fixture->databaseFile());
    if (!made.made())
        QSKIP(qPrintable(made.why()));
    const QByteArray fileWithFault = readFile(m_fixture->databaseFile());
    if (readFails) {
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
            "^Error: DraftImageController Instance of 'DraftImageController' getAllDraftImages - error: .+")));
    }
    // A pull to refresh: the list is read again, loudly.
    NoticeSpy notices(m_fixture->frame.notices());
    m_fixture->frame.controllers().find<DraftImageController>().getAllDraftImages();
    QTRY_VERIFY(!view->isShowingPlaceholder());
    QCOMPARE(shownIds(view), (QList<qint64>{6, 5}));
    for (DraftCard *card : view->grid()->cards())
        QCOMPARE(card->picture()->state(), PictureView::State::Ready);
    // Even where the reading fails, the user gets no notice; the error is only logged.
    QVERIFY(notices.messages().isEmpty());
    closeDatabase();
    // Reading the list, failed or not, must leave the file as the fault left it, byte for byte.
    QCOMPARE(readFile(m_fixture->databaseFile()), fileWithFault);
    if (fault != StoreFault::corrupt)
        QCOMPARE(fileWithFault, fileBefore);
}

void TestStoredFaults::aBrokenDraftShowsAnErrorMarkAndCanBeDeleted_data()
{
    // The three values fill image, created_at and updated_at of the insert statement in that
    // order.
    QTest::addColumn<QVariantList>("row");
    QTest::addColumn<bool>("pictureShows");
    const QString png = DraftPictureText::encode(pngOf(Qt::blue));
    const QString time = QStringLiteral("2026-12-15 10:00:00.000");
    // Half of the encoded text has lost its closing bracket, so it cannot be parsed at all.
    QTest::newRow("text that is not JSON") << QVariantList{png.left(png.size() / 2), time, time} << false;
    QTest::newRow("a JSON object") << QVariantList{QStringLiteral("{\"bytes\":[137,80]}"), time, time} << false;
    QTest::newRow("values past 255") << QVariantList{QStringLiteral("[1137,1080,1078,1071]"), time, time} << false;
    QTest::newRow("values too large for any integer") << QVariantList{QStringLiteral("[1e999,-1e999,12345678901234567890123]"), time, time} << false;
    QTest::newRow("fractions") << QVariantList{QStringLiteral("[137.5,80.25]"), time, time} << false;
    QTest::newRow("bytes that are not a PNG") << QVariantList{DraftPictureText::encode("GIF89a and then nothing"), time, time} << false;
    // Cuts at the last comma before the middle and closes the bracket, as "[137,80,78,71" would
    // become "[137,80,78]". The text is a valid list of bytes, so the failure has to come from
    // decoding the picture.
    QTest::newRow("a PNG cut short") << QVariantList{png.left(png.lastIndexOf(u',', png.size() / 2)) + u']', time, time} << false;
    QTest::newRow("empty text") << QVariantList{QString(""), time, time} << false;
    // A QVariant without a value is bound as NULL by execute().
    QTest::newRow("no picture") << QVariantList{QVariant(), time, time} << false;
    QTest::newRow("the picture as a blob") << QVariantList{pngOf(Qt::blue), time, time} << false;
    // The picture is whole and only the times are unusable, so this is the one row where the card
    // must show its picture.
    QTest::newRow("times that are blobs") << QVariantList{png, QByteArray("\xff\xfe\x00", 3), QByteArray()} << true;
}

// The row is written by another program, as anything may write the file.
void TestStoredFaults::aBrokenDraftShowsAnErrorMarkAndCanBeDeleted()
{
    QFETCH(QVariantList, row);
    QFETCH(bool, pictureShows);
    QVERIFY(store(4, pngOf(Qt::red)));
    QVERIFY(store(6, pngOf(Qt::green)));
    QVERIFY(execute(m_fixture->databaseFile(), QStringLiteral("INSERT INTO DraftImage (id, image, created_at, updated_at) VALUES (5, ?, ?, ?)"), row));

    // Announced only for rows that must fail, since an announced message that does not come fails
    // the test.
    if (!pictureShows) {
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
            "^Error: DraftThumbnailProvider Instance of 'DraftThumbnailProvider' thumbnail of draft 5 - error: .+")));
    }
    DraftImageView *view = openDrafts();
    QVERIFY(view);
    // Broken times sort anywhere; every draft shows all the same.
    QList<qint64> shown = shownIds(view);
    // Sorted by id here, because the row with blobs for times has no fixed place among the others.
    std::sort(shown.begin(), shown.end());
    QCOMPARE(shown, (QList<qint64>{4, 5, 6}));
    QTRY_VERIFY(thumbnailsShown(view->grid()));
    // The drafts on both sides of the broken one must not suffer from it.
    QCOMPARE(cardOf(view->grid(), 4)->picture()->state(), PictureView::State::Ready);
    QCOMPARE(cardOf(view->grid(), 5)->picture()->state(), pictureShows ? PictureView::State::Ready : PictureView::State::Failed);
    QCOMPARE(cardOf(view->grid(), 6)->picture()->state(), PictureView::State::Ready);
    // Showing the error mark must not remove the row; deleting is left to the user.
    QCOMPARE(number(m_fixture->databaseFile(), "SELECT count(*) FROM DraftImage"), 3);

    QTest::mouseClick(view->grid()->viewport(), Qt::RightButton, Qt::NoModifier, cardOf(view->grid(), 5)->geometry().center());
    QTRY_VERIFY(m_fixture->topDialog());
    NoticeSpy notices(m_fixture->frame.notices());
    click(button(m_fixture->topDialog(), QStringLiteral("yes")));
    QVERIFY(notices.waitFor(QStringLiteral("Deleted successfully!")));
    // With the broken row gone, the order is fixed again and can be compared directly.
    QTRY_COMPARE(shownIds(view), (QList<qint64>{6, 4}));
    QCOMPARE(number(m_fixture->databaseFile(), "SELECT count(*) FROM DraftImage"), 2);
    QCOMPARE(number(m_fixture->databaseFile(), "SELECT count(*) FROM DraftImage WHERE id = 5"), 0);
}

// A draft whose picture cannot be read opens nothing: a screen without its painting would store
// an empty one over it at the next save.
void TestStoredFaults::aBrokenDraftStaysOnTheGrid()
{
    // 300 does not fit a byte, so the text cannot be decoded although the four values before it
    // are fine.
    const QString broken = QStringLiteral("[137,80,78,71,300]");
    // Stores the text as it is; store() would encode a picture and could not produce this row.
    QVERIFY(finished(DraftImageProvider::instance().insertOrUpdate(DraftImage{5, broken, {}, {}})));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
        "^Error: DraftThumbnailProvider Instance of 'DraftThumbnailProvider' thumbnail of draft 5 - error: .+")));
    DraftImageView *view = openDrafts();
    QVERIFY(view);
    QTRY_VERIFY(thumbnailsShown(view->grid()));

    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
        "^Error: DraftImageView Instance of 'DraftImageView' openDraft - error: draft 5: .+")));
    NoticeSpy notices(m_fixture->frame.notices());
    QTest::mouseClick(view->grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cardOf(view->grid(), 5)->geometry().center());
    QVERIFY(notices.waitFor(QStringLiteral("This draft could not be opened. Please try again!")));
    QCOMPARE(m_fixture->frame.navigator().currentRoute(), QStringLiteral("/draft-image"));
    QCOMPARE(m_fixture->drafts().size(), 1);
    // The unreadable text itself must survive the attempt to open it, not be replaced by an empty
    // or repaired one.
    QCOMPARE(m_fixture->drafts().first().image, std::optional<QString>(broken));
}

void TestStoredFaults::aFailedDownloadLeavesNoFile_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("folder cannot be made") << "blocked";
    QTest::newRow("folder cannot be written") << "read-only";
    QTest::newRow("disk full") << "full";
}

void TestStoredFaults::aFailedDownloadLeavesNoFile()
{
    QFETCH(QString, fault);
    const QString folder = m_fixture->galleryFolder();
    const QString pictures = QFileInfo(folder).path();
    // For "blocked" only the parent is made, and a plain file then takes the folder's name, so the
    // folder cannot be created. The other two faults need the folder to exist.
    QVERIFY(QDir().mkpath(fault == QLatin1String("blocked") ? pictures : folder));
    if (fault == QLatin1String("blocked")) {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // The dialog is opened before the fault is made, so that only the download meets it.
    DownloadButton *download = openRenderDialog();
    QVERIFY(download);

    // The gallery writes on the global pool: its threads, started now, carry the fault.
    QThreadPool::globalInstance()->waitForDone();
    std::unique_ptr<PermissionsBindRoot> rootBound;
    std::unique_ptr<FileSizeLimited> full;
    if (fault == QLatin1String("read-only")) {
        // Read and execute allow the folder to be listed and entered, but no file to be added.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        rootBound = std::make_unique<PermissionsBindRoot>();
        QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
        // The probe creates a file if the fault did not take hold. It is removed again before
        // skipping.
        if (!rootBound->holds() || probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QSKIP("this process may write a read-only folder (no way to give up CAP_DAC_OVERRIDE)");
        }
    } else if (fault == QLatin1String("full")) {
        // Less than the smallest PNG.
        full = std::make_unique<FileSizeLimited>(16);
        QVERIFY(full->holds());
    }

    NoticeSpy notices(m_fixture->frame.notices());
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
        "^Error: RenderImageDialog Instance of 'RenderImageDialog' downloadImage - error: .+")));
    click(download);
    QVERIFY(notices.waitFor(saveImageFail));
    QTRY_VERIFY(!download->isBusy());
    // Ends the pool's threads again. Those started under the fault keep the lowered capabilities,
    // so the second download below needs fresh ones.
    QThreadPool::globalInstance()->waitForDone();
    rootBound.reset();
    full.reset();
    // Without write permission back on the folder, the second download would fail as well.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Nothing may be left, not even a partial file. In the blocked case the one entry is the plain
    // file the test itself put there.
    QCOMPARE(filesBelow(pictures), fault == QLatin1String("blocked") ? QStringList{QStringLiteral("Tintaro")} : QStringList());

    // Once the folder can take it, the same picture saves.
    if (fault != QLatin1String("blocked")) {
        click(download);
        QVERIFY(notices.waitFor(QStringLiteral("Save image successfully!")));
        QCOMPARE(filesBelow(folder).size(), 1);
    }
}

void TestStoredFaults::closingTheWindowDuringADownloadKeepsTheFileWhole()
{
    // Declared in the test and not taken from the fixture, so the folder outlives the window and
    // can be inspected after it.
    QTemporaryDir pictures;
    m_fixture->useGallery(std::make_shared<PictureFolderGallery>(pictures.path()));
    DownloadButton *download = openRenderDialog();
    QVERIFY(download);
    click(download);
    // Makes sure the window goes during the download and not before it began.
    QVERIFY(download->isBusy());
    // The window and all it shows go while the picture is written.
    m_fixture.reset();
    // Waits for the write to end before looking at the folder, then lets the events it queued
    // reach whatever is left to receive them.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();

    const QStringList files = filesBelow(pictures.path());
    QCOMPARE(files.size(), 1);
    // A file cut short or not decodable would not give an image of the full 120 by 150.
    QCOMPARE(QImage::fromData(readFile(pictures.filePath(files.first()))).size(), QSize(120, 150));
}

void TestStoredFaults::closingTheWindowWhileDraftsLoad()
{
    // Twelve pictures of 900 by 1200 give the background threads enough to do that the window can
    // go while they are busy.
    for (qint64 id = 1; id <= 12; ++id)
        QVERIFY(store(id, pngOf(QColor::fromHsv(int(id) * 30, 200, 200), {900, 1200})));
    // Pictures kept from storing or from an earlier test would leave nothing to load.
    DraftThumbnailProvider::instance().clear();
    QVERIFY(m_fixture->activate());
    m_fixture->frame.navigator().toNamed(QStringLiteral("/draft-image"));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/draft-image")));
    auto *view = qobject_cast<DraftImageView *>(m_fixture->frame.navigator().currentPage());
    QVERIFY(view);
    // Waits for the cards only, not for their pictures, because the loading must still be going on
    // when the window is destroyed.
    QVERIFY(QTest::qWaitFor([view] { return !view->grid()->cards().isEmpty(); }));

    // The cards go with the window while their pictures are read and decoded.
    m_fixture.reset();
    // There is no value to compare: the test passes if the remaining work and its queued results
    // finish without touching the destroyed cards.
    BackgroundWork::pool()->waitForDone();
    QCoreApplication::processEvents();
}

QTEST_MAIN(TestStoredFaults)
#include "tst_stored_faults.moc"
