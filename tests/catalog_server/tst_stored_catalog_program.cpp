/*
 * Runs the catalogue program as a separate process and judges it by its exit codes, its printed
 * lines and its HTTP answers. Most tests write a small folder of pictures, import it, learn the
 * new ids from the list command and then ask a running server for those ids. The pictures are
 * drawn from a shade number that sets their size and colour, so an answer can be traced to its
 * source. A server takes up changes to the store on a timer, so checks that follow a change poll
 * until the expected answer shows.
 */
#include "catalog_process.h"
#include "filled_png.h"
#include "postgres_cluster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

// Long enough for a server's tick (2 s) to write opens and read the store again, twice over.
constexpr int followMs = 10000;

// A run of one of the program's store commands.
struct CommandRun
{
    int exitCode = -1; // -1: it crashed or did not end
    // Both texts stay empty when exitCode is -1.
    QString out;
    QString err;
};

// Waits for the program to end, so it suits the commands and refused command lines, not a server
// that keeps running.
CommandRun runCommand(const QStringList &arguments)
{
    QProcess process;
    process.start(CatalogProcess::program(), arguments);
    CommandRun run;
    // A program that does not start, takes over a minute or crashes leaves the -1, which no test
    // expects, so it cannot be taken for a refusal. One still running is killed when the QProcess
    // is destroyed.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The catalogue may be a file path or a PostgreSQL address. The exit code is left to the caller,
// since 1 is the right answer for a folder with a damaged picture.
CommandRun import(const QString &catalog, const QString &folder)
{
    return runCommand({QStringLiteral("import"), QStringLiteral("--catalog"), catalog, folder});
}

CommandRun remove(const QString &catalog, qint64 id)
{
    return runCommand({QStringLiteral("remove"), QStringLiteral("--catalog"), catalog, QString::number(id)});
}

QString lastLine(const QString &text)
{
    // Trimmed first: the closing newline would otherwise leave an empty piece as the last one.
    return text.trimmed().split(u'\n').last();
}

// One line of the list command.
struct Listed
{
    // Either book or picture.
    QString kind;
    qint64 id = 0;
    // The book that directly holds the entry, or 0 at the top of the catalogue.
    qint64 bookId = 0;
    QString english;
    QString vietnamese;
};

// The entries the list command shows, by path; empty when it failed or a line was not six fields.
QMap<QString, Listed> listed(const QString &catalog)
{
    const CommandRun run = runCommand({QStringLiteral("list"), QStringLiteral("--catalog"), catalog});
    // Anything on standard error counts as a failure, even with exit code 0.
    if (run.exitCode != 0 || !run.err.isEmpty()) {
        qWarning("list failed (%d): %s", run.exitCode, qPrintable(run.err));
        return {};
    }
    QMap<QString, Listed> entries;
    // Skipping empty parts drops only blank lines, such as the piece after the last newline. The
    // split at tabs below keeps empty fields, so a missing name still counts towards the six.
    for (const QString &line : run.out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 6) {
            qWarning("not a list line: %s", qPrintable(line));
            return {};
        }
        // The third field, the path, becomes the key and is left out of Listed; the others fill
        // its members in order. QMap sorts by key, which is why tests can compare keys() with a
        // list in path order.
        entries.insert(fields[2], {fields[0], fields[1].toLongLong(), fields[3].toLongLong(), fields[4], fields[5]});
    }
    return entries;
}

// Makes the folders on the way first, then replaces what the file held. The bytes are flushed as
// the file closes on return, so a program started afterwards sees them whole.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that is missing or cannot be read gives empty bytes, the same as an empty one. Tests that
// need a real file check for that themselves.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same form serves a book's book.json and a picture's sidecar: a name object with en and vi.
QByteArray description(const QString &english, const QString &vietnamese)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("name"), QJsonObject{{QStringLiteral("en"), english},
                                                                          {QStringLiteral("vi"), vietnamese}}}})
        .toJson();
}

// A picture of its own size and colour, so that one served in place of another shows: white
// paper with its top left quarter coloured.
QSize pictureSize(int shade)
{
    // Shade 1 is 52 wide, shade 2 is 56 and shade 3 is 60, so the width alone tells them apart.
    return {48 + 4 * shade, 60};
}

QByteArray picturePng(int shade)
{
    QImage image(pictureSize(shade), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Shades 1 to 4 get the hues 40, 80, 120 and 160. The low value of 90 keeps each colour dark
    // against the paper.
    const QColor color = QColor::fromHsv(shade * 40 % 360, 255, 90);
    // For shade 1 this colours x from 0 to 25 and y from 0 to 29. The top left pixel is thus
    // always coloured and the bottom right one white, the two corners the checks below read.
    for (int y = 0; y < image.height() / 2; ++y) {
        for (int x = 0; x < image.width() / 2; ++x)
            image.setPixelColor(x, y, color);
    }
    return pngFile(image);
}

// A publisher's folder: a book holding a sub-book with two pictures, one named by its sidecar,
// and a picture outside every book.
bool writeAnimalTree(const QString &root)
{
    // The chain stops at the first file that cannot be written. playful-kitten.png has no sidecar,
    // so its name must come from the file name, and loose_star.png lies outside both books.
    return writeFile(root + "/animals/book.json", description("Animals", "Động vật"))
        && writeFile(root + "/animals/cats/book.json", description("Cats", "Mèo"))
        && writeFile(root + "/animals/cats/sleeping_cat.png", picturePng(1))
        && writeFile(root + "/animals/cats/sleeping_cat.json", description("Sleeping cat", "Con mèo ngủ"))
        && writeFile(root + "/animals/cats/playful-kitten.png", picturePng(2))
        && writeFile(root + "/loose_star.png", picturePng(3));
}

RawAnswer send(CatalogProcess &server, const QByteArray &request, bool head = false)
{
    server.log(); // drained as the test goes, so the program never waits on a full pipe
    RawClient client;
    // Each request gets a connection of its own, so no answer depends on what was asked before on
    // the same one.
    if (!client.connectTo(server.port()))
        return {};
    client.send(request);
    // An answer to HEAD may state a length but has no body, so the reader has to be told not to
    // wait for one.
    return client.read(head);
}

RawAnswer get(CatalogProcess &server, const QByteArray &target)
{
    return send(server, getRequest(target));
}

// Any status but 200 gives an empty object, in which a list reads as empty. A test that expects an
// empty list must therefore also check that the key is there, or a failed request would pass.
QJsonObject getJson(CatalogProcess &server, const QByteArray &target)
{
    const RawAnswer answer = get(server, target);
    return answer.status == 200 ? QJsonDocument::fromJson(answer.body).object() : QJsonObject();
}

// Keeps the order of the records; a value that is no array gives no ids.
QList<qint64> idsOf(const QJsonValue &records)
{
    QList<qint64> ids;
    for (const QJsonValue &record : records.toArray())
        ids.append(record[QStringLiteral("id")].toInteger());
    return ids;
}

// The ids of the pictures a list answer holds, in its order.
QList<qint64> pictureIds(CatalogProcess &server, const QByteArray &target)
{
    return idsOf(getJson(server, target)[QStringLiteral("coloring_images")]);
}

// Works on its own copy. It is for comparing answers where only the set of pictures matters, not
// their order.
QList<qint64> sorted(QList<qint64> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The address whose full download counts as an open, which the popular list is ordered by.
QByteArray lineArt(qint64 id)
{
    return "/static/pictures/" + QByteArray::number(id) + "/line-art.png";
}

// Opens a picture in the app: its line art sent whole.
bool open(CatalogProcess &server, qint64 id, int times = 1)
{
    // Each round is a separate full download, so times is the number of opens added. It stops at
    // the first one refused.
    for (int i = 0; i < times; ++i) {
        if (get(server, lineArt(id)).status != 200)
            return false;
    }
    return true;
}

QImage servedPng(const RawAnswer &answer)
{
    // Without a PNG the result is a null image of size 0 by 0. The checks below compare sizes
    // first, so they fail there and do not read a pixel that does not exist.
    if (answer.status != 200 || answer.headers.value("content-type") != "image/png")
        return {};
    return QImage::fromData(answer.body, "PNG");
}

// The line art made of picturePng(shade): as large as the picture, its colour kept whole and its
// white gone.
bool isLineArtOf(const RawAnswer &answer, int shade)
{
    const QImage image = servedPng(answer);
    // The top left pixel lies in the coloured quarter and must be opaque; the bottom right one was
    // white paper and must be fully transparent.
    return image.size() == pictureSize(shade) && qAlpha(image.pixel(0, 0)) == 255
        && qAlpha(image.pixel(image.width() - 1, image.height() - 1)) == 0;
}

// A preview: the grids' size, on white paper.
bool isPreview(const RawAnswer &answer)
{
    const QImage image = servedPng(answer);
    // qRgb gives an opaque white, so a corner left transparent as in the line art does not pass.
    return image.size() == QSize(320, 400) && image.pixel(image.width() - 1, image.height() - 1) == qRgb(255, 255, 255);
}

bool stop(CatalogProcess &server)
{
    // Asks the program to end, on Unix with SIGTERM, rather than killing it: it has to get the
    // chance to write the opens it still holds.
    server.process().terminate();
    // A crash, a hang of over 30 seconds and an exit code other than 0 all count as a failed stop.
    return server.process().waitForFinished(30000) && server.process().exitStatus() == QProcess::NormalExit
        && server.process().exitCode() == 0;
}

} // namespace

// tintaro-catalog with a publisher's catalogue kept in a SQLite file or a PostgreSQL database:
// the commands that fill it, and servers that serve it, follow its changes and count opens.
class TestStoredCatalogProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void importReportsDamagedFilesAndChangesNothingTwice();
    void listsAndRemovesEntries();
    void refusesBadCommandLines_data();
    void refusesBadCommandLines();
    void servesTheStoredCatalogue();
    void followsImportsAndRemovalsWhileServing();
    void countsOpensForThePopularList();
    void serversSharingADatabaseServeAndCountAsOne();
    void refusesACatalogueItCannotOpen_data();
    void refusesACatalogueItCannotOpen();

private:
    // Only the test with two servers and its database use this; the others keep their catalogues
    // in SQLite files or expect no database at all.
    PostgresCluster m_cluster;
    // It also holds the path that refused commands must leave unmade and the text file passed off
    // as a catalogue.
    QTemporaryDir m_noServer; // a folder with no PostgreSQL socket in it
};

void TestStoredCatalogProgram::initTestCase()
{
    QVERIFY(m_noServer.isValid());
    QVERIFY2(m_cluster.start(), qPrintable(m_cluster.error()));
    QVERIFY2(m_cluster.createDatabase(QStringLiteral("shared")), qPrintable(m_cluster.error()));
}

void TestStoredCatalogProgram::importReportsDamagedFilesAndChangesNothingTwice()
{
    QTemporaryDir work;
    const QString tree = work.filePath("tree");
    const QString catalog = work.filePath("catalog.db");
    const QString damaged = tree + "/animals/cats/broken.png";
    QVERIFY(writeAnimalTree(tree));
    // Starts with the signature of a PNG and goes on with words, so the first bytes and the file's
    // name promise a picture that cannot be decoded.
    QVERIFY(writeFile(damaged, QByteArrayLiteral("\x89PNG\r\n\x1a\nnot a picture after all")));

    // The damaged file gets one line and exit status 1; everything else is imported.
    const CommandRun first = import(catalog, tree);
    QCOMPARE(first.exitCode, 1);
    // The counts are of pictures: two in cats and the loose one are added, the damaged one is
    // skipped. The two books show only in the list below, which has five entries.
    QCOMPARE(lastLine(first.out), QStringLiteral("3 added, 0 changed, 0 unchanged, 1 skipped"));
    const QStringList naming = first.err.split(u'\n').filter(QStringLiteral("broken.png"));
    QCOMPARE(naming.size(), 1);
    // Named by its path within the imported folder, not by the full path on disk.
    QVERIFY2(naming.first().startsWith(QStringLiteral("animals/cats/broken.png: ")), qPrintable(naming.first()));
    const QMap<QString, Listed> entries = listed(catalog);
    QCOMPARE(entries.keys(), (QStringList{"animals", "animals/cats", "animals/cats/playful-kitten.png",
                                          "animals/cats/sleeping_cat.png", "loose_star.png"}));
    // The whole file is kept for comparison, so even a row rewritten with the same content would
    // be likely to show after the later imports.
    const QByteArray stored = readFile(catalog);
    QVERIFY(!stored.isEmpty());

    // The same folder again: nothing added or rewritten, and the damaged file still named.
    const CommandRun again = import(catalog, tree);
    QCOMPARE(again.exitCode, 1);
    QCOMPARE(lastLine(again.out), QStringLiteral("0 added, 0 changed, 3 unchanged, 1 skipped"));
    QCOMPARE(again.err.split(u'\n').filter(QStringLiteral("broken.png")).size(), 1);
    QCOMPARE(readFile(catalog), stored);

    // Without it the import is clean.
    QVERIFY(QFile::remove(damaged));
    // The damaged picture never got into the catalogue, so taking its file away leaves the stored
    // bytes as they were.
    const CommandRun clean = import(catalog, tree);
    QCOMPARE(clean.exitCode, 0);
    QCOMPARE(clean.err, QString());
    QCOMPARE(lastLine(clean.out), QStringLiteral("0 added, 0 changed, 3 unchanged, 0 skipped"));
    QCOMPARE(readFile(catalog), stored);
}

void TestStoredCatalogProgram::listsAndRemovesEntries()
{
    QTemporaryDir work;
    const QString catalog = work.filePath("catalog.db");
    QVERIFY(writeAnimalTree(work.filePath("tree")));
    QCOMPARE(import(catalog, work.filePath("tree")).exitCode, 0);

    const QMap<QString, Listed> entries = listed(catalog);
    QCOMPARE(entries.size(), 5);
    const Listed animals = entries.value("animals");
    const Listed cats = entries.value("animals/cats");
    const Listed sleeping = entries.value("animals/cats/sleeping_cat.png");
    const Listed kitten = entries.value("animals/cats/playful-kitten.png");
    const Listed star = entries.value("loose_star.png");
    QCOMPARE(animals.kind, "book");
    QCOMPARE(animals.bookId, 0);
    QCOMPARE(animals.english, "Animals");
    QCOMPARE(animals.vietnamese, "Động vật");
    QCOMPARE(cats.kind, "book");
    // The nesting of the folders becomes a chain of ids: cats points to animals, and the pictures
    // below point to cats.
    QCOMPARE(cats.bookId, animals.id);
    QCOMPARE(cats.vietnamese, "Mèo");
    QCOMPARE(sleeping.kind, "picture");
    QCOMPARE(sleeping.bookId, cats.id);
    QCOMPARE(sleeping.english, "Sleeping cat");
    QCOMPARE(sleeping.vietnamese, "Con mèo ngủ");
    QCOMPARE(kitten.bookId, cats.id);
    // With no sidecar the name is the file name without its ending and with the hyphen as a space,
    // the same in both languages.
    QCOMPARE(kitten.english, "playful kitten");
    QCOMPARE(kitten.vietnamese, "playful kitten");
    QCOMPARE(star.kind, "picture");
    QCOMPARE(star.bookId, 0);
    const QList<qint64> ids{animals.id, cats.id, sleeping.id, kitten.id, star.id};
    // The set drops duplicates, so five left means that books and pictures share one numbering.
    // The remove command needs that, as it takes an id without saying which kind is meant.
    QCOMPARE(QSet<qint64>(ids.cbegin(), ids.cend()).size(), 5);
    // 0 stands for no book in the list, so no entry may have it as its id.
    QVERIFY(!ids.contains(0));

    const CommandRun removed = remove(catalog, sleeping.id);
    QCOMPARE(removed.exitCode, 0);
    QCOMPARE(removed.out, QStringLiteral("removed 1 entry\n"));
    QCOMPARE(listed(catalog).keys(), (QStringList{"animals", "animals/cats", "animals/cats/playful-kitten.png", "loose_star.png"}));

    // An id that names nothing, here no longer, changes nothing and says so.
    const CommandRun unknown = remove(catalog, sleeping.id);
    QCOMPARE(unknown.exitCode, 1);
    QVERIFY2(unknown.err.contains(QStringLiteral("no book or picture has the id %1").arg(sleeping.id)), qPrintable(unknown.err));
    QCOMPARE(listed(catalog).size(), 4);

    // A book goes with its sub-books and all their pictures.
    const CommandRun book = remove(catalog, animals.id);
    QCOMPARE(book.exitCode, 0);
    // Three and not four: the book animals, the book cats and the kitten, since the sleeping cat
    // went before.
    QCOMPARE(book.out, QStringLiteral("removed 3 entries\n"));
    QCOMPARE(listed(catalog).keys(), QStringList{"loose_star.png"});
}

// Each row breaks one rule of the command line and is otherwise well formed, so the complaint can
// be tied to that rule.
void TestStoredCatalogProgram::refusesBadCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("complaint");

    const QString catalog = QStringLiteral("--catalog");
    // The test function looks for this path after each command, so no test may create it.
    const QString path = m_noServer.filePath("never-made.db");
    const QString folder = m_noServer.path();
    QTest::newRow("import without a catalogue") << QStringList{"import", folder} << "import needs --catalog";
    QTest::newRow("import of two folders") << QStringList{"import", catalog, path, folder, folder} << "import takes one folder";
    QTest::newRow("import of no folder") << QStringList{"import", catalog, path} << "import takes one folder";
    QTest::newRow("remove of a word") << QStringList{"remove", catalog, path, "abc"} << "remove takes a whole number";
    // A number in form, but no entry has id 0, so it is refused like a word before the catalogue
    // is opened.
    QTest::newRow("remove of id 0") << QStringList{"remove", catalog, path, "0"} << "remove takes a whole number";
    QTest::newRow("list of something") << QStringList{"list", catalog, path, folder} << "list takes no argument";
    QTest::newRow("unknown command") << QStringList{"export", catalog, path} << "unexpected argument: export";
}

void TestStoredCatalogProgram::refusesBadCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, complaint);

    const CommandRun run = runCommand(arguments);
    // Bad command lines end with 2, apart from the 1 for a command that was understood but could
    // not do all it was asked.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(complaint), qPrintable(run.err));
    // Refused before anything is touched.
    QVERIFY(!QFile::exists(m_noServer.filePath("never-made.db")));
}

void TestStoredCatalogProgram::servesTheStoredCatalogue()
{
    QTemporaryDir work;
    const QString catalog = work.filePath("catalog.db");
    QVERIFY(writeAnimalTree(work.filePath("tree")));
    QCOMPARE(import(catalog, work.filePath("tree")).exitCode, 0);
    const QMap<QString, Listed> entries = listed(catalog);
    const qint64 animals = entries.value("animals").id;
    const qint64 cats = entries.value("animals/cats").id;
    const qint64 sleeping = entries.value("animals/cats/sleeping_cat.png").id;
    const qint64 kitten = entries.value("animals/cats/playful-kitten.png").id;
    const qint64 star = entries.value("loose_star.png").id;

    CatalogProcess server;
    QVERIFY2(server.start({QStringLiteral("--catalog"), catalog}), server.log().constData());

    // Every picture is in the lists, those outside books too.
    const QJsonObject newest = getJson(server, "/api/v1/coloring_images");
    // Sorted on both sides, because the order is not the point here.
    QCOMPARE(sorted(idsOf(newest["coloring_images"])), sorted({sleeping, kitten, star}));
    QCOMPARE(newest["pagination"]["total_count"].toInteger(), 3);

    // Books nest as the folders did, named in the language asked.
    const QJsonArray books = getJson(server, "/api/v1/coloring_books")["coloring_books"].toArray();
    // Only the outermost book: cats must be reached through animals.
    QCOMPARE(idsOf(books), QList<qint64>{animals});
    QCOMPARE(books[0]["name"].toString(), "Animals");
    QCOMPARE(getJson(server, "/vi/api/v1/coloring_books")["coloring_books"][0]["name"].toString(), "Động vật");
    const QJsonObject animalsEntries = getJson(server, "/api/v1/coloring_books/" + QByteArray::number(animals));
    QCOMPARE(idsOf(animalsEntries["coloring_books"]), QList<qint64>{cats});
    QCOMPARE(animalsEntries["coloring_books"][0]["name"].toString(), "Cats");
    const QJsonObject catsEntries = getJson(server, "/vi/api/v1/coloring_books/" + QByteArray::number(cats));
    // The key has to be present and null. A missing key, as in a failed request, reads as
    // undefined, for which isNull() is false.
    QVERIFY(catsEntries["coloring_books"].isNull());
    QCOMPARE(sorted(idsOf(catsEntries["coloring_images"])), sorted({sleeping, kitten}));
    for (const QJsonValue record : catsEntries["coloring_images"].toArray()) {
        if (record["id"].toInteger() == sleeping)
            QCOMPARE(record["name"].toString(), "Con mèo ngủ");
    }

    // Each picture's own images; a book's cover from its pictures.
    QVERIFY(isLineArtOf(get(server, lineArt(sleeping)), 1));
    QVERIFY(isLineArtOf(get(server, lineArt(kitten)), 2));
    QVERIFY(isLineArtOf(get(server, lineArt(star)), 3));
    const QJsonObject starRecord = getJson(server, "/api/v1/coloring_images/search?q=star")["coloring_images"][0].toObject();
    // Stored pictures can change: their addresses name the revision served.
    const QString starLineArt = starRecord["coloring_url"].toString();
    QVERIFY2(starLineArt.startsWith(server.origin() + lineArt(star) + "?v="), qPrintable(starLineArt));
    // Only the path of the address is asked for, without host and revision, so this also shows
    // that the preview is served when no revision is named.
    QVERIFY(isPreview(get(server, QUrl(starRecord["image_url"].toString()).path().toUtf8())));
    const QString cover = books[0]["image_url"].toString();
    QVERIFY2(cover.startsWith(server.origin() + "/static/books/"), qPrintable(cover));
    // A cover's look is not laid down here: any PNG that decodes will do.
    QVERIFY(!servedPng(get(server, QUrl(cover).path().toUtf8())).isNull());
    // Books and pictures share their ids but not their addresses: a picture's id names no book,
    // and a book's id names no line art.
    QCOMPARE(get(server, "/api/v1/coloring_books/" + QByteArray::number(sleeping)).status, 404);
    QCOMPARE(get(server, lineArt(cats)).status, 404);

    // Searched without the marks, the common address finds names of either language, the
    // Vietnamese one Vietnamese names only.
    const QByteArray search = "/api/v1/coloring_images/search?q=";
    // Asks for meo ngu and must find Con mèo ngủ, yet shows the English name, because the language
    // of the address decides the name and not the word that matched.
    const QJsonObject found = getJson(server, search + "meo%20ngu");
    QCOMPARE(idsOf(found["coloring_images"]), QList<qint64>{sleeping});
    QCOMPARE(found["coloring_images"][0]["name"].toString(), "Sleeping cat");
    QCOMPARE(idsOf(getJson(server, search + "sleeping")["coloring_images"]), QList<qint64>{sleeping});
    const QJsonObject foundInVietnamese = getJson(server, "/vi" + search + "meo%20ngu");
    QCOMPARE(idsOf(foundInVietnamese["coloring_images"]), QList<qint64>{sleeping});
    QCOMPARE(foundInVietnamese["coloring_images"][0]["name"].toString(), "Con mèo ngủ");
    const QJsonObject englishInVietnamese = getJson(server, "/vi" + search + "sleeping");
    // Tells a true empty result from a failed request, which would give an empty list as well.
    QVERIFY(englishInVietnamese.contains("coloring_images"));
    QCOMPARE(idsOf(englishInVietnamese["coloring_images"]), QList<qint64>());
    // The book's name finds its pictures.
    QCOMPARE(sorted(idsOf(getJson(server, search + "cats")["coloring_images"])), sorted({sleeping, kitten}));
    // The Vietnamese name of the outer book, in lower case and with its marks. The pictures lie
    // one book further down, so a name must find pictures at any depth shown here.
    QCOMPARE(sorted(idsOf(getJson(server, "/vi" + search + "%C4%91%E1%BB%99ng%20v%E1%BA%ADt")["coloring_images"])),
             sorted({sleeping, kitten}));
    QCOMPARE(idsOf(getJson(server, "/vi" + search + "cats")["coloring_images"]), QList<qint64>());
}

void TestStoredCatalogProgram::followsImportsAndRemovalsWhileServing()
{
    QTemporaryDir work;
    const QString tree = work.filePath("tree");
    const QString catalog = work.filePath("catalog.db");
    QVERIFY(writeAnimalTree(tree));
    QCOMPARE(import(catalog, tree).exitCode, 0);
    CatalogProcess server;
    QVERIFY2(server.start({QStringLiteral("--catalog"), catalog}), server.log().constData());
    const QList<qint64> before = pictureIds(server, "/api/v1/coloring_images");
    QCOMPARE(before.size(), 3);

    // A shade the tree does not use yet, so its line art cannot be mistaken for that of an older
    // picture.
    QVERIFY(writeFile(tree + "/animals/cats/curious_cat.png", picturePng(4)));
    QCOMPARE(import(catalog, tree).exitCode, 0);
    const qint64 added = listed(catalog).value("animals/cats/curious_cat.png").id;
    QVERIFY(added > 0);
    // Newest first, so the new id goes in front and the rest keep their order. The macro asks
    // again until the answer fits, and followMs is the longest it waits, not a fixed delay.
    QTRY_COMPARE_WITH_TIMEOUT(pictureIds(server, "/api/v1/coloring_images"), QList<qint64>{added} + before, followMs);
    QVERIFY(isLineArtOf(get(server, lineArt(added)), 4));
    // The new picture must show up in its book too, not only in the list of all pictures.
    QVERIFY(pictureIds(server, "/api/v1/coloring_books/" + QByteArray::number(listed(catalog).value("animals/cats").id))
                .contains(added));

    QCOMPARE(remove(catalog, added).exitCode, 0);
    QTRY_COMPARE_WITH_TIMEOUT(pictureIds(server, "/api/v1/coloring_images"), before, followMs);
    // Asked only once the list has let go of the picture, so this is the state after the removal
    // and not a race with it.
    QCOMPARE(get(server, lineArt(added)).status, 404);
    QVERIFY2(!server.log().contains("cannot"), server.log().constData());
}

void TestStoredCatalogProgram::countsOpensForThePopularList()
{
    QTemporaryDir work;
    const QString tree = work.filePath("tree");
    const QString catalog = work.filePath("catalog.db");
    for (int shade = 1; shade <= 3; ++shade)
        QVERIFY(writeFile(tree + QStringLiteral("/picture-%1.png").arg(shade), picturePng(shade)));
    QCOMPARE(import(catalog, tree).exitCode, 0);
    const QMap<QString, Listed> entries = listed(catalog);
    const qint64 first = entries.value("picture-1.png").id;
    const qint64 second = entries.value("picture-2.png").id;
    const qint64 third = entries.value("picture-3.png").id;
    const QByteArray popular = "/api/v1/coloring_images/popular";

    // Held in an optional so that a second server can take the first one's place halfway through;
    // in_place builds it there without a copy or a move.
    std::optional<CatalogProcess> server(std::in_place);
    QVERIFY2(server->start({QStringLiteral("--catalog"), catalog}), server->log().constData());
    // Unopened, the popular list is the newest: the opens below turn it around.
    QCOMPARE(pictureIds(*server, popular), (QList<qint64>{third, second, first}));

    // Asking about a picture, or being told the copy kept is still good, opens nothing.
    const RawAnswer head = send(*server, "HEAD " + lineArt(second) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", true);
    QCOMPARE(head.status, 200);
    QVERIFY(!head.headers.value("etag").isEmpty());
    // With the one above that makes six HEAD requests and five 304 answers for the second picture.
    // If either kind counted, it would reach at least 6 with its one real open and beat the first
    // picture's 3.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(send(*server, "HEAD " + lineArt(second) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", true).status, 200);
        QCOMPARE(send(*server, getRequest(lineArt(second), "If-None-Match: " + head.headers.value("etag") + "\r\n")).status, 304);
    }
    QVERIFY(open(*server, second));
    QVERIFY(open(*server, first, 3));
    // Three opens, one and none: the reverse of the order before.
    QTRY_COMPARE_WITH_TIMEOUT(pictureIds(*server, popular), (QList<qint64>{first, second, third}), followMs);

    // Opens counted just before the server stops are kept too, with those written before.
    QVERIFY(open(*server, third, 5));
    // Stopped right after the opens, so some or all of the five may not have been written yet.
    QVERIFY(stop(*server));
    // Destroys the stopped server and builds a new one, which knows only what the catalogue holds.
    server.emplace();
    QVERIFY2(server->start({QStringLiteral("--catalog"), catalog}), server->log().constData());
    // Five, three and one. Had the last opens been lost, the third picture would not lead; had the
    // earlier ones been lost, the newer second would come before the first. No polling is needed,
    // as the counts were stored before this server started.
    QCOMPARE(pictureIds(*server, popular), (QList<qint64>{third, first, second}));
}

void TestStoredCatalogProgram::serversSharingADatabaseServeAndCountAsOne()
{
    QTemporaryDir work;
    const QString tree = work.filePath("tree");
    // The same option takes an address in place of a file path, and both servers and every command
    // are given this one.
    const QString catalog = m_cluster.address(QStringLiteral("shared"));
    QVERIFY(writeFile(tree + "/x.png", picturePng(1)));
    QVERIFY(writeFile(tree + "/y.png", picturePng(2)));
    // Of two pictures imported together, x comes first by name and is then the older one, so
    // newest first gives y, x.
    const CommandRun imported = import(catalog, tree);
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    QMap<QString, Listed> entries = listed(catalog);
    const qint64 x = entries.value("x.png").id;
    const qint64 y = entries.value("y.png").id;
    QVERIFY(x > 0 && y > 0);

    CatalogProcess a;
    CatalogProcess b;
    QVERIFY2(a.start({QStringLiteral("--catalog"), catalog}), a.log().constData());
    QVERIFY2(b.start({QStringLiteral("--catalog"), catalog}), b.log().constData());
    const QByteArray newest = "/api/v1/coloring_images";
    for (CatalogProcess *server : {&a, &b}) {
        QCOMPARE(pictureIds(*server, newest), (QList<qint64>{y, x}));
        // Each server has to give the preview itself, whichever of them was asked first.
        QVERIFY(isPreview(get(*server, "/static/pictures/" + QByteArray::number(x) + "/preview.png")));
    }

    QVERIFY(writeFile(tree + "/z.png", picturePng(3)));
    QCOMPARE(import(catalog, tree).exitCode, 0);
    const qint64 z = listed(catalog).value("z.png").id;
    QVERIFY(z > 0);
    // One import must reach both servers, though neither is told of it.
    for (CatalogProcess *server : {&a, &b})
        QTRY_COMPARE_WITH_TIMEOUT(pictureIds(*server, newest), (QList<qint64>{z, y, x}), followMs);
    QVERIFY(isLineArtOf(get(b, lineArt(z)), 3));

    // x has the most opens only when both servers' counts are added up.
    QVERIFY(open(a, y, 2));
    QVERIFY(open(a, x, 2));
    QVERIFY(open(b, x, 2));
    // Server a now has three opens of y and two of x, so by its own count y would lead. Together x
    // has 2 + 2 = 4 against 3, and both servers must put x first.
    QVERIFY(open(a, y));
    const QByteArray popular = "/api/v1/coloring_images/popular";
    for (CatalogProcess *server : {&a, &b})
        QTRY_COMPARE_WITH_TIMEOUT(pictureIds(*server, popular), (QList<qint64>{x, y, z}), followMs);
    for (CatalogProcess *server : {&a, &b})
        QVERIFY2(!server->log().contains("cannot"), server->log().constData());
}

void TestStoredCatalogProgram::refusesACatalogueItCannotOpen_data()
{
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("reason");

    const QString notADatabase = m_noServer.filePath("notes.txt");
    // Plain words, so the file exists and can be read but is no SQLite database. The test also
    // checks that it is left as it was.
    QVERIFY(writeFile(notADatabase, QByteArrayLiteral("Notes for the next import: no database here, only words.\n")));
    const QString socketFolder = QString::fromLatin1(QUrl::toPercentEncoding(m_noServer.path()));
    QTest::newRow("a file that is not a database") << notADatabase << "not a database";
    // SQLite creates a missing file but not a missing folder, so this cannot be opened.
    QTest::newRow("a file in a missing folder") << m_noServer.filePath("missing/catalog.db") << "unable to open";
    // The socket folder is empty, so nothing answers there, and the message has to name that
    // folder without giving away the password, in whichever of the two places it stands.
    QTest::newRow("no PostgreSQL there, password in the address")
        << QStringLiteral("postgresql://tintaro:s3cret-word@/catalogue?host=%1&port=5999").arg(socketFolder) << m_noServer.path();
    QTest::newRow("no PostgreSQL there, password as a parameter")
        << QStringLiteral("postgres://tintaro@/catalogue?host=%1&port=5999&password=s3cret-word").arg(socketFolder)
        << m_noServer.path();
}

void TestStoredCatalogProgram::refusesACatalogueItCannotOpen()
{
    QFETCH(QString, catalog);
    QFETCH(QString, reason);
    // Empty for the addresses and for the missing file, so for those the comparison at the end
    // only shows that no file with content has appeared under that name.
    const QByteArray before = readFile(catalog);

    QProcess server;
    // Started directly, since here the program is expected to end and not to serve.
    server.start(CatalogProcess::program(),
                 CatalogProcess::tlsArguments() + QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--catalog"), catalog});
    // A program that went on serving in spite of the bad catalogue would run into this limit.
    QVERIFY(server.waitForFinished(60000));
    QCOMPARE(server.exitStatus(), QProcess::NormalExit);
    // 1 and not 2: the command line itself is in order, only the catalogue cannot be opened.
    QCOMPARE(server.exitCode(), 1);
    QCOMPARE(server.readAllStandardOutput(), QByteArray());
    const QString errors = QString::fromUtf8(server.readAllStandardError());
    QVERIFY2(errors.startsWith(QStringLiteral("tintaro-catalog: cannot open the catalogue: ")), qPrintable(errors));
    QVERIFY2(errors.contains(reason), qPrintable(errors));
    QVERIFY2(!errors.contains(QStringLiteral("s3cret")), qPrintable(errors));
    // What is there is not ours to change.
    QCOMPARE(readFile(catalog), before);
}

// QImage needs no GUI application, so these tests too run without a display.
QTEST_GUILESS_MAIN(TestStoredCatalogProgram)
#include "tst_stored_catalog_program.moc"
