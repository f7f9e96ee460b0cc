/*
 * Checks what PictureStore does with a cache directory that already holds something: damaged
 * pictures, half-written files, or a link in place of the revision folder. One sample catalogue is
 * generated for the whole run, and its first newest picture is the one drawn. Each test prepares
 * its own temporary directory before opening the store under test on it, because leftovers are
 * expected to be gone as soon as the constructor returns.
 */
#include "model/catalog_generator.h"
#include "model/sample_books.h"
#include "render/picture_store.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <signal.h>
#include <unistd.h>

// The server's pictures kept in a cache directory that outlives the program, and may have been
// left in any state by one that ended.
class TestPictureStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void damagedStoredPicturesAreDrawnAgain_data();
    void damagedStoredPicturesAreDrawnAgain();
    void unfinishedFilesOfEndedProgramsAreRemoved();
    void aRevisionFolderThatIsALinkIsNotUsed();

private:
    // Has to match the name the store gives the file: a picture with id 12 is looked for at
    // r1/line-art-12.png in the cache.
    QString storedFile(const QTemporaryDir &cache) const { return cache.filePath(QStringLiteral("r1/line-art-%1.png").arg(m_picture->id)); }

    std::unique_ptr<Catalog> m_catalog;
    // Not owned here; m_catalog is kept alive for as long as this is used.
    const CatalogPicture *m_picture = nullptr;
};

void TestPictureStore::initTestCase()
{
    m_catalog = std::make_unique<Catalog>(CatalogGenerator::generate(SampleBooks::outlines()));
    m_picture = m_catalog->newestPictures().first();
}

void TestPictureStore::damagedStoredPicturesAreDrawnAgain_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("cut short") << QStringLiteral("cut");
    QTest::newRow("not a picture") << QStringLiteral("text");
    // A readable image that is still not the stored PNG, so being decodable is not enough to be
    // accepted.
    QTest::newRow("another format") << QStringLiteral("jpeg");
    QTest::newRow("empty") << QStringLiteral("empty");
}

void TestPictureStore::damagedStoredPicturesAreDrawnAgain()
{
    QFETCH(QString, damage);
    QTemporaryDir cache;
    QVERIFY(cache.isValid());
    QByteArray drawn;
    {
        // This store ends with the block, so the one opened after the damage starts without
        // anything the first held in memory.
        PictureStore store(cache.path());
        drawn = store.lineArtPng(*m_picture);
    }
    QFile stored(storedFile(cache));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), drawn);
    stored.close();

    // Truncating is all the "empty" case needs, which is why it has no branch below.
    QVERIFY(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
    if (damage == QLatin1String("cut"))
        stored.write(drawn.left(drawn.size() / 2));
    else if (damage == QLatin1String("text"))
        stored.write("not a picture");
    else if (damage == QLatin1String("jpeg"))
        QVERIFY(QImage::fromData(drawn).save(&stored, "JPEG"));
    stored.close();

    // A new program serves the picture whole, and stores it whole again.
    PictureStore again(cache.path());
    QCOMPARE(again.lineArtPng(*m_picture), drawn);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), drawn);
}

void TestPictureStore::unfinishedFilesOfEndedProgramsAreRemoved()
{
    QTemporaryDir cache;
    QVERIFY(cache.isValid());
    QVERIFY(QDir(cache.path()).mkdir(QStringLiteral("r1")));
    // A process that has ended, and this one, which runs.
    QProcess ended;
    // The program exits at once, and waiting for it ensures that it is no longer running.
    ended.start(QStringLiteral("true"));
    QVERIFY(ended.waitForFinished());
    // QProcess reports 0 when no program is running; the leftover's name then uses 999999999 as
    // its process id.
    const qint64 endedId = ended.processId() > 0 ? ended.processId() : 0;
    // Signal 0 is not delivered; kill() merely reports whether the process could be signalled.
    QVERIFY(endedId == 0 || ::kill(pid_t(endedId), 0) != 0);
    // Both must go: one names a process that does not run, the other has no process id after
    // "part-".
    const QStringList leftovers = {QStringLiteral("line-art-1.png.part-%1-3").arg(endedId > 0 ? endedId : 999999999),
                                   QStringLiteral("preview-2.png.part-garbled")};
    const QString running = QStringLiteral("preview-3.png.part-%1-1").arg(::getpid());
    for (const QString &name : leftovers + QStringList{running}) {
        QFile file(cache.filePath(QStringLiteral("r1/") + name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("half");
    }

    PictureStore store(cache.path());
    const QStringList left = QDir(cache.filePath(QStringLiteral("r1"))).entryList(QDir::Files);
    QCOMPARE(left, QStringList{running});
}

void TestPictureStore::aRevisionFolderThatIsALinkIsNotUsed()
{
    QTemporaryDir cache, elsewhere;
    QVERIFY(cache.isValid() && elsewhere.isValid());
    QVERIFY(QFile::link(elsewhere.path(), cache.filePath(QStringLiteral("r1"))));
    PictureStore store(cache.path());
    // The picture is still served, while nothing may be written through the link into the other
    // folder.
    QVERIFY(!QImage::fromData(store.lineArtPng(*m_picture)).isNull());
    QVERIFY(QDir(elsewhere.path()).isEmpty());
}

QTEST_MAIN(TestPictureStore)
#include "tst_picture_store.moc"
