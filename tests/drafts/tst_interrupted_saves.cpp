#include "app/pictures/draft_picture_text.h"
#include "app/providers/draft_image_provider.h"
#include "future_wait.h"
#include "loop_pictures.h"
#include "platform/service_registry.h"
#include "platform/services.h"
#include "services/sqlite/host_sqlite_service.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <csignal>
#include <sys/resource.h>

namespace {
const QString databaseName = QStringLiteral("draft-image-db");
constexpr qint64 draftId = 7;

// Where a kill lands in the helper's loop of saves.
enum class KillPoint { asASaveStarts, asTheWriteStarts, whileTheLogGrows, betweenSaves };

// The helper program and what it has said so far.
class Helper
{
public:
    explicit Helper(const QStringList &arguments)
    {
        m_process.setProgram(QStringLiteral(DRAFT_STORE_HELPER));
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Whatever this test ignores, the helper starts with every signal at its default.
        m_process.setChildProcessModifier([] { std::signal(SIGXFSZ, SIG_DFL); });
    }

    ~Helper()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    QProcess &process() { return m_process; }

    void start()
    {
        m_process.start();
        m_process.waitForStarted();
    }

    // Runs the event loop until the helper has printed line, or has ended without printing it.
    bool waitForLine(const QString &line)
    {
        // The wait ends either way; what the helper printed decides.
        (void)QTest::qWaitFor([&] { return readLines().contains(line) || m_process.state() == QProcess::NotRunning; }, 60000);
        return readLines().contains(line);
    }

    const QStringList &readLines()
    {
        m_buffer += m_process.readAllStandardOutput();
        while (true) {
            const qsizetype end = m_buffer.indexOf('\n');
            if (end < 0)
                break;
            m_lines.append(QString::fromUtf8(m_buffer.left(end)));
            m_buffer.remove(0, end + 1);
        }
        return m_lines;
    }

    // The number of the last "<verb> N" line, or -1.
    int last(const QString &verb)
    {
        const QStringList &lines = readLines();
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            if (lines.at(i).startsWith(verb + u' '))
                return lines.at(i).mid(verb.size() + 1).toInt();
        }
        return -1;
    }

    void killNow()
    {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    QByteArray m_buffer;
    QStringList m_lines;
};

// PRAGMA integrity_check of the file, through a connection of its own that reads what an
// interrupted write left in the write-ahead log.
QString integrity(const QString &path)
{
    sqlite3 *db = nullptr;
    QString result = QStringLiteral("cannot open");
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
        result = sqlite3_step(statement) == SQLITE_ROW
                ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)))
                : QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Which loop picture the draft's text decodes to, or -1 for none of them.
int loopPictureOf(const DraftImage &draft)
{
    if (!draft.image)
        return -1;
    static const QList<QByteArray> pictures = [] {
        QList<QByteArray> made;
        for (int n = 0; n < LoopPictures::count; ++n)
            made.append(LoopPictures::picture(n));
        return made;
    }();
    return int(pictures.indexOf(DraftPictureText::decode(*draft.image)));
}
} // namespace

Q_DECLARE_METATYPE(KillPoint)

class TestInterruptedSaves : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void killedDuringASaveKeepsThePreviousOrTheNewPicture_data();
    void killedDuringASaveKeepsThePreviousOrTheNewPicture();
    void aFileSizeLimitFailsTheSaveAndKeepsThePreviousPicture();

private:
    QString databasePath() const { return QDir(m_dir->path()).filePath(databaseName); }
    // The write-ahead log, which a save appends to before the database file itself changes.
    QString logPath() const { return databasePath() + QStringLiteral("-wal"); }
    // The drafts as the application reads them on its next start.
    QList<DraftImage> draftsOnTheNextStart();

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestInterruptedSaves::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestInterruptedSaves::cleanup()
{
    DraftImageProvider::resetDatabaseForTesting();
    ServiceRegistry::instance().unregisterService(ServiceNames::sqlite);
}

QList<DraftImage> TestInterruptedSaves::draftsOnTheNextStart()
{
    DraftImageProvider::resetDatabaseForTesting();
    ServiceRegistry::instance().registerService(ServiceNames::sqlite, std::make_shared<HostSqliteService>(m_dir->path()));
    auto drafts = DraftImageProvider::instance().getAllDraftImages();
    const bool read = FutureWait::finished(drafts) && FutureWait::failure(drafts).isNull();
    QList<DraftImage> result = read ? drafts.result() : QList<DraftImage>();
    // Closes the file again before the next run of the helper.
    DraftImageProvider::resetDatabaseForTesting();
    ServiceRegistry::instance().unregisterService(ServiceNames::sqlite);
    return result;
}

void TestInterruptedSaves::killedDuringASaveKeepsThePreviousOrTheNewPicture_data()
{
    QTest::addColumn<KillPoint>("point");
    QTest::newRow("as a save starts") << KillPoint::asASaveStarts;
    QTest::newRow("as its write starts") << KillPoint::asTheWriteStarts;
    QTest::newRow("while the log grows") << KillPoint::whileTheLogGrows;
    QTest::newRow("between two saves") << KillPoint::betweenSaves;
}

// Three runs of the helper on one database, each killed at the same point of a later save. The
// points in the write are found through the write-ahead log: it changes as the write starts, and
// grows while the picture's pages are appended to it.
void TestInterruptedSaves::killedDuringASaveKeepsThePreviousOrTheNewPicture()
{
    QFETCH(KillPoint, point);
    int runs = 0;
    for (int attempt = 0; attempt < 40 && runs < 3; ++attempt) {
        Helper helper({QStringLiteral("save-loop"), m_dir->path(), QString::number(draftId)});
        QFileSystemWatcher watcher({m_dir->path()});
        bool killedInWrite = false;
        int changesSeen = 0;
        const auto killInWrite = [&] {
            if (QFile::exists(logPath()) && watcher.files().isEmpty())
                watcher.addPath(logPath());
            const bool inWrite = point == KillPoint::asTheWriteStarts || point == KillPoint::whileTheLogGrows;
            if (!inWrite || killedInWrite || helper.last(QStringLiteral("saved")) < 1 || !QFile::exists(logPath()))
                return;
            // The first change of the log after a save is the next write starting; the ones after it
            // are its pages going in.
            if (++changesSeen == (point == KillPoint::asTheWriteStarts ? 1 : 2)) {
                helper.killNow();
                killedInWrite = true;
            }
        };
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &watcher, killInWrite);
        QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, &watcher, [&] {
            killInWrite();
            // A log deleted and made anew is watched anew.
            watcher.removePaths(watcher.files());
            if (QFile::exists(logPath()))
                watcher.addPath(logPath());
        });
        helper.start();
        switch (point) {
        case KillPoint::asASaveStarts:
            QVERIFY(helper.waitForLine(QStringLiteral("saving 2")));
            helper.killNow();
            break;
        case KillPoint::asTheWriteStarts:
        case KillPoint::whileTheLogGrows:
            (void)QTest::qWaitFor([&] { return killedInWrite || helper.process().state() == QProcess::NotRunning; }, 60000);
            QVERIFY2(killedInWrite, "the helper ended without being killed in a write");
            break;
        case KillPoint::betweenSaves:
            QVERIFY(helper.waitForLine(QStringLiteral("saved 2")));
            helper.killNow();
            break;
        }
        QCOMPARE(helper.process().exitStatus(), QProcess::CrashExit);
        const int saved = helper.last(QStringLiteral("saved"));
        const int saving = helper.last(QStringLiteral("saving"));
        // The kill may land just after the write ended; such a run does not count for this point.
        if (saved == saving)
            continue;

        const QList<DraftImage> drafts = draftsOnTheNextStart();
        QCOMPARE(drafts.size(), 1);
        QCOMPARE(drafts.first().id, draftId);
        const int kept = loopPictureOf(drafts.first());
        QVERIFY2(kept == saved % LoopPictures::count || kept == saving % LoopPictures::count,
                 qPrintable(QStringLiteral("picture %1 after saved %2, saving %3").arg(kept).arg(saved).arg(saving)));
        QCOMPARE(integrity(databasePath()), QStringLiteral("ok"));
        ++runs;
    }
    QCOMPARE(runs, 3);
}

void TestInterruptedSaves::aFileSizeLimitFailsTheSaveAndKeepsThePreviousPicture()
{
    {
        Helper first({QStringLiteral("save-once"), m_dir->path(), QString::number(draftId), QStringLiteral("1"), QStringLiteral("100")});
        first.start();
        QVERIFY(first.waitForLine(QStringLiteral("saved")));
        QVERIFY(first.process().state() == QProcess::NotRunning || first.process().waitForFinished());
    }
    const qint64 size = QFileInfo(databasePath()).size();
    const QByteArray before = readFile(databasePath());

    // The next picture is bigger than the file may grow: as on a full disk, its write fails.
    Helper limited({QStringLiteral("save-once"), m_dir->path(), QString::number(draftId), QStringLiteral("2"), QStringLiteral("320")});
    limited.process().setChildProcessModifier([size] {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit {rlim_t(size), rlim_t(size)};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    limited.start();
    QVERIFY(QTest::qWaitFor([&] { return limited.process().state() == QProcess::NotRunning; }, 60000));
    QCOMPARE(limited.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(limited.process().exitCode(), 1);
    QVERIFY(!limited.readLines().isEmpty());
    QVERIFY2(limited.readLines().first().startsWith(QStringLiteral("failed: ")), qPrintable(limited.readLines().first()));

    const QList<DraftImage> drafts = draftsOnTheNextStart();
    QCOMPARE(drafts.size(), 1);
    QCOMPARE(DraftPictureText::decode(drafts.first().image.value_or(QString())), LoopPictures::picture(1, 100));
    QCOMPARE(integrity(databasePath()), QStringLiteral("ok"));
    QCOMPARE(readFile(databasePath()), before);
}

QTEST_GUILESS_MAIN(TestInterruptedSaves)
#include "tst_interrupted_saves.moc"
