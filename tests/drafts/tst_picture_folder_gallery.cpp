/*
 * Saves pictures through a PictureFolderGallery into a temporary directory and checks the answer
 * against what is really on disk. The save helper passes bytes and a name to the gallery, waits
 * for the future and returns its answer map. The tests then read the reported file back and list
 * the folder, so a wrong path, a lost picture or a stray file shows up. Qt Test calls init before
 * each test function and each data row, so each of them starts with an empty root.
 */
#include "future_wait.h"
#include "services/gallery/picture_folder_gallery.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A file that cannot be opened reads as empty, which then fails the comparison with the non-empty
// bytes a test expects.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below root, as paths relative to it.
QStringList filesBelow(const QString &root)
{
    QStringList files;
    // Hidden files are listed too, so a name that kept its leading dot, or a leftover temporary
    // file starting with one, cannot go unnoticed.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    // The iterator promises no order, while the callers compare whole lists.
    files.sort();
    return files;
}

// The length is the 8 bytes of the PNG signature plus the 6 of " first"; the literal's closing
// zero byte is left out. secondPng has one letter more, hence 15.
const QByteArray firstPng = QByteArray("\x89PNG\r\n\x1a\n first", 14);
const QByteArray secondPng = QByteArray("\x89PNG\r\n\x1a\n second", 15);
} // namespace

class TestPictureFolderGallery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void savesEachPictureAsANewFile();
    void neverOverwritesAnExistingFile();
    void concurrentSavesOfOneNameKeepEveryPicture();
    void answersFailureForAnUnwritableFolder();
    void keepsHostileNamesInsideTheFolder_data();
    void keepsHostileNamesInsideTheFolder();

private:
    QVariantMap save(PictureFolderGallery &gallery, const QByteArray &png, const QString &name);
    // Two levels below the root, and init creates neither: the gallery has to make the folder
    // itself. The level above also gives a name that climbs out a place where the listing of the
    // root still finds it.
    QString folder() const { return m_root->filePath("Pictures/Tintaro"); }

    std::unique_ptr<QTemporaryDir> m_root;
};

void TestPictureFolderGallery::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
}

QVariantMap TestPictureFolderGallery::save(PictureFolderGallery &gallery, const QByteArray &png, const QString &name)
{
    auto answer = gallery.saveImage(png, 80, name);
    // When no answer arrives, the empty map has no isSuccess, so the caller's comparison with true
    // or false fails.
    if (!FutureWait::finished(answer))
        return {};
    return answer.result();
}

void TestPictureFolderGallery::savesEachPictureAsANewFile()
{
    PictureFolderGallery gallery(folder());
    const QVariantMap first = save(gallery, firstPng, "IMG_1714572187512345");
    const QVariantMap second = save(gallery, secondPng, "IMG_1714572187600000");

    QCOMPARE(first.value("isSuccess"), QVariant(true));
    QCOMPARE(second.value("isSuccess"), QVariant(true));
    QCOMPARE(first.value("filePath").toString(), QDir(folder()).filePath("IMG_1714572187512345.png"));
    QCOMPARE(readFile(first.value("filePath").toString()), firstPng);
    QCOMPARE(readFile(second.value("filePath").toString()), secondPng);
    // The exact listing also shows that nothing besides the two pictures was left behind.
    QCOMPARE(filesBelow(folder()), (QStringList {"IMG_1714572187512345.png", "IMG_1714572187600000.png"}));
}

void TestPictureFolderGallery::neverOverwritesAnExistingFile()
{
    QVERIFY(QDir().mkpath(folder()));
    QFile existing(QDir(folder()).filePath("sunset.png"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("my own picture");
    existing.close();

    PictureFolderGallery gallery(folder());
    const QVariantMap first = save(gallery, firstPng, "sunset");
    const QVariantMap second = save(gallery, secondPng, "sunset");

    QCOMPARE(readFile(existing.fileName()), QByteArray("my own picture"));
    // The number goes before the extension and starts at 2, since the file already there counts as
    // the first. The second save finds both "sunset.png" and "sunset (2).png" taken and gets 3.
    QCOMPARE(first.value("filePath").toString(), QDir(folder()).filePath("sunset (2).png"));
    QCOMPARE(second.value("filePath").toString(), QDir(folder()).filePath("sunset (3).png"));
    QCOMPARE(readFile(first.value("filePath").toString()), firstPng);
    QCOMPARE(readFile(second.value("filePath").toString()), secondPng);
}

void TestPictureFolderGallery::concurrentSavesOfOneNameKeepEveryPicture()
{
    PictureFolderGallery gallery(folder());
    QList<QFuture<QVariantMap>> answers;
    // All eight saves are started before the first is waited for, so they can compete for the same
    // name. The digit added to the bytes makes each picture different, and the set below would
    // shrink if two answers led to the same content.
    for (int i = 0; i < 8; ++i)
        answers.append(gallery.saveImage(firstPng + QByteArray::number(i), 80, "same"));

    QSet<QByteArray> contents;
    for (const auto &answer : answers) {
        QVERIFY(FutureWait::finished(answer));
        QCOMPARE(answer.result().value("isSuccess"), QVariant(true));
        contents.insert(readFile(answer.result().value("filePath").toString()));
    }
    QCOMPARE(contents.size(), 8);
    QCOMPARE(filesBelow(folder()).size(), 8);
}

void TestPictureFolderGallery::answersFailureForAnUnwritableFolder()
{
    // A regular file where the pictures directory should be: nothing can be created below it.
    QFile blocker(m_root->filePath("Pictures"));
    // A file in the way stops the folder from being made even when the test runs as root, for whom
    // removed write permission would be no obstacle.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    PictureFolderGallery gallery(folder());
    const QVariantMap answer = save(gallery, firstPng, "IMG_1");
    QCOMPARE(answer.value("isSuccess"), QVariant(false));
    QVERIFY(!answer.value("errorMessage").toString().isEmpty());
    QVERIFY(!answer.contains("filePath"));
}

void TestPictureFolderGallery::keepsHostileNamesInsideTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName");
    // Separators turn into underscores and leading dots are dropped: "../escape" becomes
    // ".._escape" and then "_escape". Dots further in stay, as the next row shows.
    QTest::newRow("parent directory") << QStringLiteral("../escape") << QStringLiteral("_escape.png");
    QTest::newRow("deep parent") << QStringLiteral("../../../../tmp/x") << QStringLiteral("_.._.._.._tmp_x.png");
    // Nothing is left of this name once its dots are gone, so the fallback name "picture" is used,
    // as for the empty one.
    QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("picture.png");
    QTest::newRow("dot") << QStringLiteral(".") << QStringLiteral("picture.png");
    QTest::newRow("empty") << QString() << QStringLiteral("picture.png");
    QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << QStringLiteral("_etc_passwd.png");
    QTest::newRow("backslashes") << QStringLiteral("..\\..\\win") << QStringLiteral("_.._win.png");
    QTest::newRow("control characters") << QStringLiteral("a\nb\tc") + QChar(0) << QStringLiteral("a_b_c_.png");
    QTest::newRow("hidden") << QStringLiteral(".hidden") << QStringLiteral("hidden.png");
    // Cut to 100 characters. Each takes two bytes in UTF-8, so the name has 204 bytes with its
    // extension, below the 255 that common file systems allow.
    QTest::newRow("very long") << QString(5000, u'é') << QString(100, u'é') + QStringLiteral(".png");
}

void TestPictureFolderGallery::keepsHostileNamesInsideTheFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, fileName);

    PictureFolderGallery gallery(folder());
    const QVariantMap answer = save(gallery, firstPng, name);
    QCOMPARE(answer.value("isSuccess"), QVariant(true));
    const QFileInfo saved(answer.value("filePath").toString());
    QCOMPARE(saved.absolutePath(), QFileInfo(folder()).absoluteFilePath());
    QCOMPARE(saved.fileName(), fileName);
    // Lists from the root rather than from the folder, so a file written one level up would appear
    // here as well.
    QCOMPARE(filesBelow(m_root->path()), QStringList {"Pictures/Tintaro/" + fileName});
}

QTEST_GUILESS_MAIN(TestPictureFolderGallery)
#include "tst_picture_folder_gallery.moc"
