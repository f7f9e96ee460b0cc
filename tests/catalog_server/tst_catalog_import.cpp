#include "filled_png.h"
#include "postgres_cluster.h"

#include "api/catalog_router.h"
#include "import/catalog_import.h"
#include "render/picture_source.h"
#include "store/catalog_store.h"
#include "store/postgres_connection.h"
#include "store/sqlite_connection.h"
#include "store/stored_catalog.h"
#include "store/stored_pictures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

// When the tree is first imported, and when it is imported again after changes.
constexpr qint64 firstImportMs = 1'700'000'000'000;
constexpr qint64 laterImportMs = firstImportMs + 3'600'000;

const QColor kittenInk(200, 0, 0);
const QColor sleepyCatInk(0, 0, 200);
const QColor changedInk(0, 150, 0);
const QColor plainInk(0, 0, 0);

const QStringList storeKinds{QStringLiteral("sqlite"), QStringLiteral("postgresql")};

// White paper with a block of ink over its middle: transparent around it once made line art.
QByteArray drawing(const QSize &size, const QColor &ink)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRect(size.width() / 4, size.height() / 4, size.width() / 2, size.height() / 2), ink);
    painter.end();
    return pngFile(image);
}

// The image in PNG bytes, or a null image when they are not a PNG file.
QImage decodedPng(const QByteArray &bytes)
{
    if (!bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return {};
    return QImage::fromData(bytes, "PNG");
}

bool opaque(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 255)
                return false;
        }
    }
    return true;
}

QRgb middle(const QImage &image)
{
    return image.pixel(image.width() / 2, image.height() / 2);
}

bool put(const QString &root, const QString &path, const QByteArray &bytes)
{
    const QString file = QDir(root).filePath(path);
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

// A publisher's folder with every kind of entry, and two files that cannot be used:
//   animals/                  a book holding a sub-book only
//     cats/                   a sub-book naming its cover, which is not its first picture
//       kitten.png            named by a sidecar, larger than the line art
//       sleepy_grey-cat.png   named from its file name
//   broken/boat.png           beside a damaged book.json: a plain folder, so the picture is loose
//   scraps/torn.png           a damaged picture, the only one of its book, which has no cover then
//   sea/whale.svg             a book of one SVG drawing
//   loose_star.png            outside every book
bool makeTree(const QString &root)
{
    const QByteArray whale = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="50">)"
                             R"(<rect width="40" height="50" fill="white"/>)"
                             R"(<rect x="10" y="12.5" width="20" height="25" fill="black"/></svg>)";
    return put(root, "animals/book.json", R"({"name": {"en": "Animals", "vi": "Động vật"}})")
        && put(root, "animals/cats/book.json",
               R"({"name": {"en": "Cats", "vi": "Những chú mèo"}, "cover": "sleepy_grey-cat.png"})")
        && put(root, "animals/cats/kitten.png", drawing({1200, 1500}, kittenInk))
        && put(root, "animals/cats/kitten.json", R"({"name": {"en": "Sleeping kitten", "vi": "Con mèo ngủ"}})")
        && put(root, "animals/cats/sleepy_grey-cat.png", drawing({200, 250}, sleepyCatInk))
        && put(root, "broken/book.json", R"({"name": {"en": "Broken")")
        && put(root, "broken/boat.png", drawing({300, 300}, plainInk))
        && put(root, "scraps/book.json", R"({"name": {"en": "Scraps", "vi": "Mẩu vụn"}})")
        && put(root, "scraps/torn.png", "\x89PNG\r\n\x1a\nthis picture was torn in half")
        && put(root, "sea/book.json", R"({"name": {"en": "Sea", "vi": "Biển"}})")
        && put(root, "sea/whale.svg", whale)
        && put(root, "loose_star.png", drawing({120, 80}, plainInk));
}

QStringList pathsOf(const QList<StoredBook> &books)
{
    QStringList paths;
    for (const StoredBook &book : books)
        paths.append(book.path);
    return paths;
}

QStringList pathsOf(const QList<StoredPicture> &pictures)
{
    QStringList paths;
    for (const StoredPicture &picture : pictures)
        paths.append(picture.path);
    return paths;
}

// Every field of every row, to tell whether anything at all changed.
QStringList everything(const QList<StoredBook> &books, const QList<StoredPicture> &pictures)
{
    QStringList rows;
    for (const StoredBook &book : books) {
        rows.append(QStringLiteral("book %1 %2 parent %3 %4 / %5 cover %6 %7 %8")
                            .arg(book.id).arg(book.path).arg(book.parentId).arg(book.name.english, book.name.vietnamese)
                            .arg(book.hasCover).arg(book.createdMs).arg(book.updatedMs));
    }
    for (const StoredPicture &picture : pictures) {
        rows.append(QStringLiteral("picture %1 %2 book %3 %4 / %5 hash %6 %7 %8")
                            .arg(picture.id).arg(picture.path).arg(picture.bookId)
                            .arg(picture.name.english, picture.name.vietnamese)
                            .arg(QString::fromLatin1(picture.sourceHash.toHex()))
                            .arg(picture.createdMs).arg(picture.updatedMs));
    }
    return rows;
}

QStringList namesOf(const QList<const CatalogPicture *> &pictures)
{
    QStringList names;
    for (const CatalogPicture *picture : pictures)
        names.append(picture->name.english);
    return names;
}

QList<qint64> idsOf(const QList<const CatalogPicture *> &pictures)
{
    QList<qint64> ids;
    for (const CatalogPicture *picture : pictures)
        ids.append(picture->id);
    return ids;
}

} // namespace

// A publisher's folder imported into a catalogue store, and the store's own workings (removals,
// opens, refusals), each against a SQLite file and a PostgreSQL database alike.
class TestCatalogImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void anImportStoresBooksPicturesAndImages_data() { addStores(); }
    void anImportStoresBooksPicturesAndImages();
    void importingTheSameFolderAgainChangesNothing_data() { addStores(); }
    void importingTheSameFolderAgainChangesNothing();
    void changedFilesAndNamesAreUpdatedInPlace_data() { addStores(); }
    void changedFilesAndNamesAreUpdatedInPlace();
    void aChangedPictureIsServedUnderANewAddress_data() { addStores(); }
    void aChangedPictureIsServedUnderANewAddress();
    void removingTakesAnEntryWithWhatItHolds_data();
    void removingTakesAnEntryWithWhatItHolds();
    void opensAddUpByHour_data() { addStores(); }
    void opensAddUpByHour();
    void thePopularListRanksByOpensThenNewest_data() { addStores(); }
    void thePopularListRanksByOpensThenNewest();
    void searchFindsStoredNames_data() { addStores(); }
    void searchFindsStoredNames();
    void picturesAreReadFromTheStoreOncePerRevision_data() { addStores(); }
    void picturesAreReadFromTheStoreOncePerRevision();

    void whatIsNotACatalogueIsRefusedAndLeftAlone_data();
    void whatIsNotACatalogueIsRefusedAndLeftAlone();
    void aDatabaseOfAnotherKindIsRefusedUntouched_data();
    void aDatabaseOfAnotherKindIsRefusedUntouched();

private:
    static void addStores();
    // Where the current case's store lives: a new SQLite file or a new PostgreSQL database.
    QString newLocation();
    [[nodiscard]] bool openStore();
    // Imports a fresh copy of the made tree into the store.
    [[nodiscard]] bool importTree();
    CatalogImport::Report importAgain(qint64 nowMs) { return CatalogImport::run(*m_store, m_tree->path(), nowMs); }
    // Saves a picture by itself, with one-pixel images; its id, or 0.
    qint64 addPicture(const QString &path, const QString &englishName, qint64 createdMs);
    qint64 idOf(const QString &path);

    PostgresCluster m_cluster;
    int m_databases = 0;
    std::unique_ptr<QTemporaryDir> m_sqliteFolder;
    std::unique_ptr<CatalogStore> m_store;
    std::unique_ptr<QTemporaryDir> m_tree;
    CatalogImport::Report m_firstReport;
};

void TestCatalogImport::initTestCase()
{
    QVERIFY2(m_cluster.start(), qPrintable(m_cluster.error()));
}

void TestCatalogImport::cleanup()
{
    m_store.reset();
    m_sqliteFolder.reset();
    m_tree.reset();
    m_firstReport = {};
}

void TestCatalogImport::addStores()
{
    QTest::addColumn<QString>("store");
    for (const QString &kind : storeKinds)
        QTest::newRow(qPrintable(kind)) << kind;
}

QString TestCatalogImport::newLocation()
{
    QFETCH(QString, store);
    if (store == QLatin1String("sqlite")) {
        m_sqliteFolder = std::make_unique<QTemporaryDir>();
        return m_sqliteFolder->isValid() ? m_sqliteFolder->filePath(QStringLiteral("catalogue.db")) : QString();
    }
    const QString database = QStringLiteral("case_%1").arg(++m_databases);
    if (!m_cluster.createDatabase(database)) {
        qWarning("%s", qPrintable(m_cluster.error()));
        return {};
    }
    return m_cluster.address(database);
}

bool TestCatalogImport::openStore()
{
    const QString location = newLocation();
    QString error;
    m_store = location.isEmpty() ? nullptr : CatalogStore::open(location, error);
    if (!m_store)
        qWarning("the store cannot be opened: %s", qPrintable(error));
    return bool(m_store);
}

bool TestCatalogImport::importTree()
{
    m_tree = std::make_unique<QTemporaryDir>();
    if (!openStore() || !m_tree->isValid() || !makeTree(m_tree->path()))
        return false;
    m_firstReport = CatalogImport::run(*m_store, m_tree->path(), firstImportMs);
    if (!m_firstReport.storeError.isEmpty())
        qWarning("the import failed: %s", qPrintable(m_firstReport.storeError));
    return m_firstReport.storeError.isEmpty();
}

qint64 TestCatalogImport::addPicture(const QString &path, const QString &englishName, qint64 createdMs)
{
    StoredPicture picture;
    picture.path = path;
    picture.name = {englishName, englishName};
    picture.sourceHash = path.toUtf8();
    picture.createdMs = picture.updatedMs = createdMs;
    const QByteArray png = filledPng({1, 1}, Qt::white);
    if (!m_store->begin())
        return 0;
    const std::optional<qint64> id = m_store->savePicture(picture, png, png);
    if (!id || !m_store->commit()) {
        qWarning("%s", qPrintable(m_store->lastError()));
        m_store->rollback();
        return 0;
    }
    return *id;
}

qint64 TestCatalogImport::idOf(const QString &path)
{
    for (const StoredBook &book : m_store->books().value_or(QList<StoredBook>())) {
        if (book.path == path)
            return book.id;
    }
    for (const StoredPicture &picture : m_store->pictures().value_or(QList<StoredPicture>())) {
        if (picture.path == path)
            return picture.id;
    }
    return 0;
}

void TestCatalogImport::anImportStoresBooksPicturesAndImages()
{
    QVERIFY(importTree());

    QCOMPARE(m_firstReport.added, 5);
    QCOMPARE(m_firstReport.changed, 0);
    QCOMPARE(m_firstReport.unchanged, 0);
    QVERIFY2(m_firstReport.notes.isEmpty(), qPrintable(m_firstReport.notes.join(u'\n')));
    // One line for each damaged file, naming it: the program exits with 1 when there is any.
    QStringList problems = m_firstReport.problems;
    problems.sort();
    QCOMPARE(problems.size(), 2);
    QVERIFY2(problems[0].startsWith(QLatin1String("broken/book.json: ")), qPrintable(problems[0]));
    QVERIFY2(problems[1].startsWith(QLatin1String("scraps/torn.png: ")), qPrintable(problems[1]));

    const std::optional<QList<StoredBook>> books = m_store->books();
    QVERIFY2(books, qPrintable(m_store->lastError()));
    // Where an entry is listed: the path of its book, or where it stands without one.
    const auto placeOf = [&books](qint64 bookId, const QString &without) {
        for (const StoredBook &book : *books) {
            if (book.id == bookId)
                return book.path;
        }
        return bookId == 0 ? without : QStringLiteral("a book that is not there");
    };
    QStringList listedBooks;
    for (const StoredBook &book : *books) {
        listedBooks.append(QStringLiteral("%1 in %2: %3 / %4, %5")
                                   .arg(book.path, placeOf(book.parentId, QStringLiteral("the top")), book.name.english,
                                        book.name.vietnamese, book.hasCover ? QStringLiteral("a cover") : QStringLiteral("no cover")));
        QCOMPARE(book.createdMs, firstImportMs);
        QCOMPARE(book.updatedMs, firstImportMs);
    }
    QCOMPARE(listedBooks, QStringList({
                                  "animals in the top: Animals / Động vật, a cover",
                                  "animals/cats in animals: Cats / Những chú mèo, a cover",
                                  "scraps in the top: Scraps / Mẩu vụn, no cover",
                                  "sea in the top: Sea / Biển, a cover",
                          }));
    const StoredBook &animals = books->at(0);
    const StoredBook &cats = books->at(1);
    const StoredBook &scraps = books->at(2);
    const StoredBook &sea = books->at(3);

    const std::optional<QList<StoredPicture>> pictures = m_store->pictures();
    QVERIFY2(pictures, qPrintable(m_store->lastError()));
    QStringList listedPictures;
    for (const StoredPicture &picture : *pictures) {
        listedPictures.append(QStringLiteral("%1 in %2: %3 / %4")
                                      .arg(picture.path, placeOf(picture.bookId, QStringLiteral("the lists")),
                                           picture.name.english, picture.name.vietnamese));
        QVERIFY(picture.id > 0);
        QCOMPARE(picture.createdMs, firstImportMs);
        QCOMPARE(picture.updatedMs, firstImportMs);
    }
    QCOMPARE(listedPictures, QStringList({
                                     "animals/cats/kitten.png in animals/cats: Sleeping kitten / Con mèo ngủ",
                                     "animals/cats/sleepy_grey-cat.png in animals/cats: sleepy grey cat / sleepy grey cat",
                                     "broken/boat.png in the lists: boat / boat",
                                     "loose_star.png in the lists: loose star / loose star",
                                     "sea/whale.svg in sea: whale / whale",
                             }));

    // Line art at most the line art's size, transparent where the picture was white and whole
    // where it was inked; previews opaque at the grids' size.
    const QList<QSize> lineArtSizes{{1080, 1350}, {200, 250}, {300, 300}, {120, 80}, {1080, 1350}};
    const QList<QColor> inks{kittenInk, sleepyCatInk, plainInk, plainInk, plainInk};
    for (qsizetype i = 0; i < pictures->size(); ++i) {
        const StoredPicture &picture = pictures->at(i);
        const QImage lineArt = decodedPng(m_store->image(picture.id, StoredImage::LineArt).value_or(QByteArray()));
        QVERIFY2(!lineArt.isNull(), qPrintable(picture.path));
        QCOMPARE(lineArt.size(), lineArtSizes[i]);
        QVERIFY(lineArt.hasAlphaChannel());
        QCOMPARE(qAlpha(lineArt.pixel(0, 0)), 0);
        QCOMPARE(QColor::fromRgba(middle(lineArt)), inks[i]);

        const QImage preview = decodedPng(m_store->image(picture.id, StoredImage::Preview).value_or(QByteArray()));
        QVERIFY2(!preview.isNull(), qPrintable(picture.path));
        QCOMPARE(preview.size(), PictureSource::previewSize);
        QVERIFY(opaque(preview));
        QCOMPARE(QColor(preview.pixel(0, 0)), QColor(Qt::white));
        QCOMPARE(QColor(middle(preview)), inks[i]);
    }

    // The cover named by the book, not its first picture; a book of sub-books takes theirs.
    for (const StoredBook &book : {animals, cats}) {
        const QImage cover = decodedPng(m_store->image(book.id, StoredImage::Cover).value_or(QByteArray()));
        QVERIFY2(!cover.isNull(), qPrintable(book.path));
        QCOMPARE(cover.size(), PictureSource::coverSize);
        QCOMPARE(QColor(middle(cover)), sleepyCatInk);
    }
    QCOMPARE(m_store->image(scraps.id, StoredImage::Cover), QByteArray());

    const QDateTime readAt = QDateTime::fromMSecsSinceEpoch(laterImportMs, Qt::UTC);
    const std::optional<Catalog> catalog = StoredCatalog::read(*m_store, readAt);
    QVERIFY2(catalog, qPrintable(m_store->lastError()));
    QCOMPARE(catalog->bookCount(), 4);
    QCOMPARE(catalog->pictureCount(), 5);
    QList<qint64> topLevel;
    for (const CatalogBook *book : catalog->topLevelBooks())
        topLevel.append(book->id);
    QCOMPARE(topLevel, QList<qint64>({animals.id, scraps.id, sea.id}));
    const CatalogBook *shownAnimals = catalog->book(animals.id);
    QVERIFY(shownAnimals);
    QCOMPARE(shownAnimals->name.vietnamese, QStringLiteral("Động vật"));
    QCOMPARE(shownAnimals->subBookIds, QList<qint64>({cats.id}));
    QVERIFY(shownAnimals->pictureIds.isEmpty());
    QVERIFY(shownAnimals->hasCover);
    QVERIFY(!catalog->book(scraps.id)->hasCover);
    QCOMPARE(catalog->book(cats.id)->pictureIds, QList<qint64>({pictures->at(0).id, pictures->at(1).id}));
    QCOMPARE(catalog->book(sea.id)->pictureIds, QList<qint64>({pictures->at(4).id}));
    QCOMPARE(catalog->book(cats.id)->createdAt, QDateTime::fromMSecsSinceEpoch(firstImportMs, Qt::UTC));

    // Imported at one time, the newest come in the order they were added, last first.
    const QList<const CatalogPicture *> newest = catalog->newestPictures();
    QCOMPARE(newest.size(), 5);
    const QList<qint64> newestIds = idsOf(newest);
    QVERIFY(std::is_sorted(newestIds.cbegin(), newestIds.cend(), std::greater<>()));
    for (const CatalogPicture *picture : newest)
        QCOMPARE(picture->createdAt, QDateTime::fromMSecsSinceEpoch(firstImportMs, Qt::UTC));
}

void TestCatalogImport::importingTheSameFolderAgainChangesNothing()
{
    QVERIFY(importTree());
    const QStringList before = everything(m_store->books().value_or(QList<StoredBook>()),
                                          m_store->pictures().value_or(QList<StoredPicture>()));
    QCOMPARE(before.size(), 9);
    const std::optional<StoreVersions> versionsBefore = m_store->versions();
    QVERIFY(versionsBefore);

    const CatalogImport::Report again = importAgain(laterImportMs);

    QVERIFY2(again.storeError.isEmpty(), qPrintable(again.storeError));
    QCOMPARE(again.added, 0);
    QCOMPARE(again.changed, 0);
    QCOMPARE(again.unchanged, 5);
    QCOMPARE(again.problems, m_firstReport.problems);
    QCOMPARE(everything(m_store->books().value_or(QList<StoredBook>()),
                        m_store->pictures().value_or(QList<StoredPicture>())),
             before);
    QCOMPARE(m_store->versions(), versionsBefore);
}

void TestCatalogImport::changedFilesAndNamesAreUpdatedInPlace()
{
    QVERIFY(importTree());
    const QList<StoredPicture> before = m_store->pictures().value_or(QList<StoredPicture>());
    QCOMPARE(before.size(), 5);
    QHash<qint64, QByteArray> lineArtBefore;
    QHash<qint64, QByteArray> previewBefore;
    for (const StoredPicture &picture : before) {
        lineArtBefore.insert(picture.id, m_store->image(picture.id, StoredImage::LineArt).value_or(QByteArray()));
        previewBefore.insert(picture.id, m_store->image(picture.id, StoredImage::Preview).value_or(QByteArray()));
    }
    const std::optional<StoreVersions> versionsBefore = m_store->versions();
    QVERIFY(versionsBefore);

    QVERIFY(put(m_tree->path(), "animals/cats/sleepy_grey-cat.png", drawing({200, 250}, changedInk)));
    // One name changes in each language.
    QVERIFY(put(m_tree->path(), "animals/cats/kitten.json", R"({"name": {"en": "Sleeping kitten", "vi": "Mèo con ngủ gật"}})"));
    QVERIFY(put(m_tree->path(), "sea/whale.json", R"({"name": {"en": "Blue whale", "vi": "whale"}})"));
    // A file gone leaves its entry, which stays until removed.
    QVERIFY(QFile::remove(m_tree->filePath("loose_star.png")));

    const CatalogImport::Report report = importAgain(laterImportMs);

    QVERIFY2(report.storeError.isEmpty(), qPrintable(report.storeError));
    QCOMPARE(report.added, 0);
    QCOMPARE(report.changed, 3);
    QCOMPARE(report.unchanged, 1);
    QVERIFY(m_store->versions()->content > versionsBefore->content);

    const QList<StoredPicture> after = m_store->pictures().value_or(QList<StoredPicture>());
    QCOMPARE(pathsOf(after), pathsOf(before));
    for (qsizetype i = 0; i < after.size(); ++i) {
        QCOMPARE(after[i].id, before[i].id);
        QCOMPARE(after[i].createdMs, firstImportMs);
    }

    const StoredPicture &redrawn = after[1];
    QCOMPARE(redrawn.updatedMs, laterImportMs);
    QVERIFY(redrawn.sourceHash != before[1].sourceHash);
    const QByteArray redrawnLineArt = m_store->image(redrawn.id, StoredImage::LineArt).value_or(QByteArray());
    QVERIFY(redrawnLineArt != lineArtBefore.value(redrawn.id));
    QCOMPARE(QColor::fromRgba(middle(decodedPng(redrawnLineArt))), changedInk);
    QCOMPARE(QColor(middle(decodedPng(m_store->image(redrawn.id, StoredImage::Preview).value_or(QByteArray())))), changedInk);

    const QList<std::pair<qsizetype, LocalizedName>> renamed{{0, {"Sleeping kitten", "Mèo con ngủ gật"}},
                                                              {4, {"Blue whale", "whale"}}};
    for (const auto &[index, name] : renamed) {
        const StoredPicture &picture = after[index];
        QCOMPARE(picture.name.english, name.english);
        QCOMPARE(picture.name.vietnamese, name.vietnamese);
        QCOMPARE(picture.updatedMs, laterImportMs);
        QCOMPARE(picture.sourceHash, before[index].sourceHash);
        QCOMPARE(m_store->image(picture.id, StoredImage::LineArt), lineArtBefore.value(picture.id));
        QCOMPARE(m_store->image(picture.id, StoredImage::Preview), previewBefore.value(picture.id));
    }
    for (const qsizetype untouched : {2, 3}) {
        QCOMPARE(after[untouched].name.english, before[untouched].name.english);
        QCOMPARE(after[untouched].updatedMs, firstImportMs);
    }

    // The books whose cover was the changed picture show it, and are updated with it.
    for (const StoredBook &book : m_store->books().value_or(QList<StoredBook>())) {
        const bool coverChanged = book.path.startsWith(QLatin1String("animals"));
        QCOMPARE(book.updatedMs, coverChanged ? laterImportMs : firstImportMs);
        if (coverChanged)
            QCOMPARE(QColor(middle(decodedPng(m_store->image(book.id, StoredImage::Cover).value_or(QByteArray())))), changedInk);
    }
}

// Pictures are kept by clients for as long as they like: a picture whose file changed gets a new
// address, the old one still answers with the picture as it is now, and only the new one is the
// spelling the server keeps its answer under.
void TestCatalogImport::aChangedPictureIsServedUnderANewAddress()
{
    QVERIFY(importTree());
    StoredPictures pictures(*m_store);
    const auto addresses = [this, &pictures](const QString &name) {
        const CatalogRouter router(*StoredCatalog::read(*m_store, QDateTime::currentDateTimeUtc()), pictures);
        const QByteArray list = router.route(CatalogRequest::fromUrl("GET", QUrl(QStringLiteral("/api/v1/coloring_images?page=1")),
                                                                     QStringLiteral("https://catalog.test"))).body;
        for (const QJsonValue record : QJsonDocument::fromJson(list)[QStringLiteral("coloring_images")].toArray()) {
            if (record[QStringLiteral("name")].toString() == name)
                return QUrl(record[QStringLiteral("coloring_url")].toString());
        }
        return QUrl();
    };
    const auto answer = [this, &pictures](const QUrl &address) {
        const CatalogRouter router(*StoredCatalog::read(*m_store, QDateTime::currentDateTimeUtc()), pictures);
        const CatalogRequest request = CatalogRequest::fromUrl("GET", address, QStringLiteral("https://catalog.test"));
        return std::pair{router.route(request), router.resolve(request).canonicalTarget};
    };

    const QUrl before = addresses(QStringLiteral("sleepy grey cat"));
    QCOMPARE(before.query(), QStringLiteral("v=%1").arg(firstImportMs));
    const auto [firstAnswer, firstSpelling] = answer(before);
    QCOMPARE(firstAnswer.status, 200);
    QCOMPARE(QString::fromUtf8(firstSpelling), before.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority));

    QVERIFY(put(m_tree->path(), "animals/cats/sleepy_grey-cat.png", drawing({200, 250}, changedInk)));
    QVERIFY(importAgain(laterImportMs).storeError.isEmpty());

    const QUrl after = addresses(QStringLiteral("sleepy grey cat"));
    QCOMPARE(after.path(), before.path());
    QCOMPARE(after.query(), QStringLiteral("v=%1").arg(laterImportMs));
    const auto [oldAddressAnswer, oldAddressSpelling] = answer(before);
    QCOMPARE(oldAddressAnswer.status, 200);
    QCOMPARE(QColor::fromRgba(middle(decodedPng(oldAddressAnswer.body))), changedInk);
    QCOMPARE(QString::fromUtf8(oldAddressSpelling), after.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority));
}

void TestCatalogImport::removingTakesAnEntryWithWhatItHolds_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("removed"); // the path of the entry; empty for an id nothing has
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("booksLeft");
    QTest::addColumn<QStringList>("picturesLeft");

    const QStringList allBooks{"animals", "animals/cats", "scraps", "sea"};
    const QStringList allPictures{"animals/cats/kitten.png", "animals/cats/sleepy_grey-cat.png", "broken/boat.png",
                                  "loose_star.png", "sea/whale.svg"};
    for (const QString &kind : storeKinds) {
        QTest::addRow("%s: a picture", qPrintable(kind))
                << kind << "animals/cats/kitten.png" << 1 << allBooks
                << QStringList({"animals/cats/sleepy_grey-cat.png", "broken/boat.png", "loose_star.png", "sea/whale.svg"});
        QTest::addRow("%s: a book with a sub-book", qPrintable(kind))
                << kind << "animals" << 4 << QStringList({"scraps", "sea"})
                << QStringList({"broken/boat.png", "loose_star.png", "sea/whale.svg"});
        QTest::addRow("%s: an unknown id", qPrintable(kind)) << kind << "" << 0 << allBooks << allPictures;
    }
}

void TestCatalogImport::removingTakesAnEntryWithWhatItHolds()
{
    QFETCH(QString, removed);
    QFETCH(int, count);
    QFETCH(QStringList, booksLeft);
    QFETCH(QStringList, picturesLeft);
    QVERIFY(importTree());

    const QStringList opened{"animals/cats/kitten.png", "animals/cats/sleepy_grey-cat.png", "sea/whale.svg"};
    QHash<qint64, qint64> opens;
    for (const QString &path : opened)
        opens.insert(idOf(path), 3);
    QVERIFY2(m_store->addOpens(opens, 1000), qPrintable(m_store->lastError()));
    const qint64 id = removed.isEmpty() ? 1'000'000 : idOf(removed);
    QVERIFY(id > 0);
    QHash<QString, qint64> idsLeft;
    for (const QString &path : booksLeft + picturesLeft)
        idsLeft.insert(path, idOf(path));
    const std::optional<StoreVersions> versionsBefore = m_store->versions();
    QVERIFY(versionsBefore);

    QVERIFY2(m_store->begin(), qPrintable(m_store->lastError()));
    const std::optional<int> removedCount = m_store->remove(id);
    QVERIFY2(removedCount, qPrintable(m_store->lastError()));
    QCOMPARE(*removedCount, count);
    QVERIFY2(m_store->commit(), qPrintable(m_store->lastError()));

    QVERIFY(m_store->versions()->content > versionsBefore->content);
    QCOMPARE(pathsOf(m_store->books().value_or(QList<StoredBook>())), booksLeft);
    QCOMPARE(pathsOf(m_store->pictures().value_or(QList<StoredPicture>())), picturesLeft);
    for (auto left = idsLeft.cbegin(); left != idsLeft.cend(); ++left)
        QCOMPARE(idOf(left.key()), left.value());
    QCOMPARE(m_store->image(id, StoredImage::LineArt), QByteArray());

    // The opens of every picture removed go with it.
    QHash<qint64, qint64> opensLeft;
    for (const QString &path : opened) {
        if (picturesLeft.contains(path))
            opensLeft.insert(idsLeft.value(path), 3);
    }
    QCOMPARE(m_store->opensSince(0), opensLeft);

    // What is left still makes a catalogue, with no book pointing at what went.
    const std::optional<Catalog> catalog = StoredCatalog::read(*m_store, QDateTime::currentDateTimeUtc());
    QVERIFY(catalog);
    QCOMPARE(catalog->bookCount(), booksLeft.size());
    for (const CatalogBook *book : catalog->topLevelBooks()) {
        QCOMPARE(catalog->books(book->subBookIds).size(), book->subBookIds.size());
        QCOMPARE(catalog->pictures(book->pictureIds).size(), book->pictureIds.size());
    }
}

void TestCatalogImport::opensAddUpByHour()
{
    QVERIFY(openStore());
    const qint64 first = addPicture("first.png", "first", firstImportMs);
    const qint64 second = addPicture("second.png", "second", firstImportMs);
    const qint64 doomed = addPicture("doomed.png", "doomed", firstImportMs);
    QVERIFY(first > 0 && second > 0 && doomed > 0);
    constexpr qint64 hour = 472'222;
    qint64 opensVersion = m_store->versions()->opens;
    const auto opensVersionMoved = [&] {
        const qint64 now = m_store->versions()->opens;
        return std::exchange(opensVersion, now) < now;
    };

    QVERIFY2(m_store->addOpens({{first, 2}, {second, 1}}, hour), qPrintable(m_store->lastError()));
    QVERIFY(opensVersionMoved());
    QVERIFY2(m_store->addOpens({{first, 3}}, hour), qPrintable(m_store->lastError()));
    QVERIFY(opensVersionMoved());
    QCOMPARE(m_store->opensSince(hour), (QHash<qint64, qint64>{{first, 5}, {second, 1}}));

    QVERIFY2(m_store->addOpens({{second, 4}}, hour - 1), qPrintable(m_store->lastError()));
    QVERIFY(opensVersionMoved());
    QCOMPARE(m_store->opensSince(hour), (QHash<qint64, qint64>{{first, 5}, {second, 1}}));
    QCOMPARE(m_store->opensSince(hour - 1), (QHash<qint64, qint64>{{first, 5}, {second, 5}}));
    QCOMPARE(m_store->opensSince(hour + 1), (QHash<qint64, qint64>{}));

    // Opens counted while a picture was removed, or for an id nothing has, are dropped.
    QVERIFY(m_store->begin());
    QCOMPARE(m_store->remove(doomed), 1);
    QVERIFY(m_store->commit());
    QVERIFY2(m_store->addOpens({{doomed, 2}, {first, 1}, {1'000'000, 7}}, hour), qPrintable(m_store->lastError()));
    QVERIFY(opensVersionMoved());
    QCOMPARE(m_store->opensSince(0), (QHash<qint64, qint64>{{first, 6}, {second, 5}}));
}

void TestCatalogImport::thePopularListRanksByOpensThenNewest()
{
    QVERIFY(openStore());
    // Made in id order, but not in age order: the newest of the equals is not the last made.
    const QList<std::pair<QString, qint64>> made{
            {"most opened", firstImportMs}, {"middle", firstImportMs + 2}, {"newest equal", firstImportMs + 3},
            {"oldest equal", firstImportMs + 1}, {"never opened", firstImportMs + 4}};
    QList<qint64> ids;
    for (const auto &[name, createdMs] : made)
        ids.append(addPicture(name + QStringLiteral(".png"), name, createdMs));
    QVERIFY(!ids.contains(0));
    QVERIFY(m_store->addOpens({{ids[0], 4}, {ids[1], 5}, {ids[2], 2}, {ids[3], 5}}, 100));
    QVERIFY(m_store->addOpens({{ids[0], 5}, {ids[2], 3}}, 101));

    const std::optional<QHash<qint64, qint64>> opens = m_store->opensSince(0);
    QVERIFY2(opens, qPrintable(m_store->lastError()));
    const std::optional<Catalog> catalog = StoredCatalog::read(*m_store, QDateTime::currentDateTimeUtc());
    QVERIFY2(catalog, qPrintable(m_store->lastError()));
    const Catalog ranked = catalog->rankedByOpens(*opens, QDateTime::currentDateTimeUtc());

    QCOMPARE(namesOf(ranked.popularPictures()),
             QStringList({"most opened", "newest equal", "middle", "oldest equal", "never opened"}));
    QCOMPARE(namesOf(ranked.newestPictures()),
             QStringList({"never opened", "newest equal", "middle", "oldest equal", "most opened"}));
}

void TestCatalogImport::searchFindsStoredNames()
{
    QVERIFY(importTree());
    const std::optional<Catalog> catalog = StoredCatalog::read(*m_store, QDateTime::currentDateTimeUtc());
    QVERIFY2(catalog, qPrintable(m_store->lastError()));

    struct Search
    {
        const char *what;
        QString text;
        SearchNames names;
        QStringList found; // the English names, sorted
    };
    const QStringList cats{"Sleeping kitten", "sleepy grey cat"};
    const QList<Search> searches{
            {"Vietnamese without marks", "meo ngu", SearchNames::Vietnamese, {"Sleeping kitten"}},
            {"Vietnamese at the common address", "meo ngu", SearchNames::Every, {"Sleeping kitten"}},
            {"Vietnamese with marks and capitals", "Mèo NGỦ", SearchNames::Vietnamese, {"Sleeping kitten"}},
            {"English among Vietnamese names", "kitten", SearchNames::Vietnamese, {}},
            {"English at the common address", "kitten", SearchNames::Every, {"Sleeping kitten"}},
            {"a book's name", "nhung chu", SearchNames::Vietnamese, cats},
            {"a name of the book it lies in", "dong vat", SearchNames::Vietnamese, cats},
            {"a book's English name", "sea", SearchNames::Every, {"whale"}},
            {"a book's English name among Vietnamese", "sea", SearchNames::Vietnamese, {}},
            {"the start of a word", "me", SearchNames::Vietnamese, cats},
            {"a name from a file name", "grey cat", SearchNames::Every, {"sleepy grey cat"}},
            {"a loose picture", "star", SearchNames::Every, {"loose star"}},
            {"no words", " - ", SearchNames::Every, {}},
    };
    for (const Search &search : searches) {
        QStringList found = namesOf(catalog->searchPictures(search.text, search.names));
        found.sort();
        QVERIFY2(found == search.found, qPrintable(QStringLiteral("%1 (\"%2\"): found %3, not %4")
                                                           .arg(QLatin1String(search.what), search.text,
                                                                found.join(u','), search.found.join(u','))));
    }
}

void TestCatalogImport::whatIsNotACatalogueIsRefusedAndLeftAlone_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("content"); // written at path first, unless null
    QTest::addColumn<QString>("reason");

    QByteArray noise(16 * 1024, '\0');
    QRandomGenerator generator(20240611);
    generator.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    QTest::newRow("random bytes") << "catalogue.db" << noise << "not a database";
    QTest::newRow("a picture") << "catalogue.db" << drawing({64, 64}, plainInk) << "not a database";
    QTest::newRow("a folder that does not exist") << "missing/catalogue.db" << QByteArray() << "unable to open";
}

void TestCatalogImport::whatIsNotACatalogueIsRefusedAndLeftAlone()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (!content.isNull())
        QVERIFY(put(folder.path(), path, content));

    QString error;
    const std::unique_ptr<CatalogStore> store = CatalogStore::open(folder.filePath(path), error);

    QVERIFY(!store);
    QVERIFY2(error.contains(reason), qPrintable(error));
    // Nothing written beside it, and the file as it was.
    QStringList left;
    for (QDirIterator entries(folder.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                              QDirIterator::Subdirectories);
         entries.hasNext();)
        left.append(QDir(folder.path()).relativeFilePath(entries.next()));
    QCOMPARE(left, content.isNull() ? QStringList() : QStringList{path});
    if (!content.isNull()) {
        QFile file(folder.filePath(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
}

void TestCatalogImport::aDatabaseOfAnotherKindIsRefusedUntouched_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QStringList>("changes"); // made to a catalogue holding one picture
    QTest::addColumn<QString>("kept");        // a table whose rows must stay as they were
    QTest::addColumn<QString>("reason");

    const QString otherLayout = QStringLiteral("UPDATE catalog_meta SET schema_version = 2");
    const QString layoutTwo = QStringLiteral("another version of tintaro-catalog (layout 2");
    for (const QString &kind : storeKinds) {
        QTest::addRow("%s: another layout", qPrintable(kind)) << kind << QStringList{otherLayout} << "pictures" << layoutTwo;
        QTest::addRow("%s: another layout without a table", qPrintable(kind))
                << kind << QStringList{otherLayout, "DROP TABLE picture_opens"} << "pictures" << layoutTwo;
        QTest::addRow("%s: another layout with other columns", qPrintable(kind))
                << kind << QStringList{otherLayout, "ALTER TABLE catalog_meta DROP COLUMN opens_version"} << "pictures"
                << layoutTwo;
        QTest::addRow("%s: a table lost", qPrintable(kind))
                << kind << QStringList{"DROP TABLE picture_opens"} << "pictures" << "picture_opens is missing";
        QTest::addRow("%s: another program's tables", qPrintable(kind))
                << kind
                << QStringList{"DROP TABLE picture_opens", "DROP TABLE pictures", "DROP TABLE books", "DROP TABLE catalog_meta",
                               "CREATE TABLE notes (id BIGINT PRIMARY KEY, words TEXT)", "INSERT INTO notes VALUES (1, 'mine')"}
                << "notes" << "something other than a catalogue";
    }
}

void TestCatalogImport::aDatabaseOfAnotherKindIsRefusedUntouched()
{
    QFETCH(QString, store);
    QFETCH(QStringList, changes);
    QFETCH(QString, kept);
    QFETCH(QString, reason);
    const QString location = newLocation();
    QVERIFY(!location.isEmpty());
    QString error;
    m_store = CatalogStore::open(location, error);
    QVERIFY2(m_store, qPrintable(error));
    QVERIFY(addPicture("kept.png", "kept", firstImportMs) > 0);
    m_store.reset();

    const auto connect = [&]() -> std::unique_ptr<SqlConnection> {
        if (store == QLatin1String("sqlite"))
            return SqliteConnection::open(location, error);
        return PostgresConnection::open(location, error);
    };
    // Every table, index and column, and the rows kept.
    const QString layout = store == QLatin1String("sqlite")
            ? QStringLiteral("SELECT type, name, sql FROM sqlite_schema ORDER BY name")
            : QStringLiteral("SELECT table_name, column_name, data_type FROM information_schema.columns "
                             "WHERE table_schema = current_schema() UNION ALL "
                             "SELECT tablename, indexname, indexdef FROM pg_indexes WHERE schemaname = current_schema() "
                             "ORDER BY 1, 2");
    const QString rows = QStringLiteral("SELECT * FROM %1").arg(kept);
    QList<SqlConnection::Row> layoutBefore;
    QList<SqlConnection::Row> rowsBefore;
    {
        const std::unique_ptr<SqlConnection> connection = connect();
        QVERIFY2(connection, qPrintable(error));
        for (const QString &change : changes)
            QVERIFY2(connection->run(change), qPrintable(connection->lastError()));
        layoutBefore = connection->run(layout).value_or(QList<SqlConnection::Row>());
        rowsBefore = connection->run(rows).value_or(QList<SqlConnection::Row>());
        QVERIFY(!layoutBefore.isEmpty());
        QCOMPARE(rowsBefore.size(), 1);
    }

    error.clear();
    m_store = CatalogStore::open(location, error);
    QVERIFY(!m_store);
    QVERIFY2(error.contains(reason), qPrintable(error));

    const std::unique_ptr<SqlConnection> connection = connect();
    QVERIFY2(connection, qPrintable(error));
    QCOMPARE(connection->run(layout).value_or(QList<SqlConnection::Row>()), layoutBefore);
    QCOMPARE(connection->run(rows).value_or(QList<SqlConnection::Row>()), rowsBefore);
}

// Each edition of the catalogue asks for its pictures anew; the store is read once for each
// revision of a picture, within a bound on the bytes kept.
void TestCatalogImport::picturesAreReadFromTheStoreOncePerRevision()
{
    QVERIFY(openStore());
    const qint64 firstId = addPicture(QStringLiteral("first.png"), QStringLiteral("first"), firstImportMs);
    const qint64 secondId = addPicture(QStringLiteral("second.png"), QStringLiteral("second"), firstImportMs);
    QVERIFY(firstId > 0 && secondId > 0);
    CatalogPicture first;
    first.id = firstId;
    first.revision = firstImportMs;
    CatalogPicture second = first;
    second.id = secondId;

    StoredPictures pictures(*m_store);
    const QByteArray lineArt = pictures.lineArtPng(first);
    QVERIFY(!lineArt.isEmpty());
    // Room for one picture only.
    StoredPictures cramped(*m_store, lineArt.size());
    QCOMPARE(cramped.lineArtPng(first), lineArt);
    QCOMPARE(cramped.lineArtPng(second), lineArt);

    QCOMPARE(m_store->remove(firstId), std::optional<int>(1));
    QCOMPARE(pictures.lineArtPng(first), lineArt);
    QVERIFY(pictures.previewPng(first).isEmpty()); // not read before it was removed
    QVERIFY(cramped.lineArtPng(first).isEmpty()); // made room for the second
    CatalogPicture changed = first;
    changed.revision = laterImportMs;
    QVERIFY(pictures.lineArtPng(changed).isEmpty());
}

QTEST_MAIN(TestCatalogImport)
#include "tst_catalog_import.moc"
