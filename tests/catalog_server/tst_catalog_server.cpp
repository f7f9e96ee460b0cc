/*
 * Runs a catalog server inside the test process, on a loopback port with TLS, and checks its JSON
 * lists and PNG pictures through Qt's own network client. The first step builds one catalog,
 * picture store, router and server, which the tests then share and only read from. Requests go
 * through fetch(), which turns a reply into a plain value; walk() builds on it to gather a list
 * across its pages, and verifyRecord() checks the shape of single entries. The helpers report
 * trouble in two ways: walk() hands back an empty array, while verifyRecord() marks the running
 * test as failed without ending its caller.
 */
#include "api/catalog_router.h"
#include "model/catalog_generator.h"
#include "model/sample_books.h"
#include "render/picture_store.h"
#include "server/catalog_server.h"
#include "server/tls_credentials.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// One answer, copied out of its reply so that it outlives it. A status of 0 means no HTTP answer
// came at all. A body that is not a JSON object reads as an empty object, and one that cannot be
// decoded as a null image, so a test sees a missing key or an empty size rather than a parse
// error.
struct Fetched
{
    bool finished = false;
    int status = 0;
    QByteArray contentType;
    QByteArray body;

    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    QImage image() const { return QImage::fromData(body, "PNG"); }
};

// Must equal the number of entries the server puts on a page: walk() demands exactly this many on
// every page before the last, so a list of 50 has to arrive as 24, 24 and 2.
constexpr int pageSize = 24;

} // namespace

class TestCatalogServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void pictureListsPageThroughEveryPicture_data();
    void pictureListsPageThroughEveryPicture();
    void popularHoldsTheNewestPicturesInAnotherOrder();
    void search_data();
    void search();
    void bookListSpeaksTheLanguageOfItsBase();
    void booksOpenIntoSubBooksThenPictures_data();
    void booksOpenIntoSubBooksThenPictures();
    void longBookPagesLikeTheLists();
    void refusesBadRequests_data();
    void refusesBadRequests();
    void recordAddressesServePictures();
    void placeholderIsAnOpaqueWhitePage();

private:
    // Takes a whole address, as found in a record's image_url or coloring_url; the overload below
    // takes a path and puts m_origin in front of it.
    Fetched fetch(const QUrl &url, const QByteArray &verb = "GET");
    Fetched fetch(const QString &target, const QByteArray &verb = "GET") { return fetch(QUrl(m_origin + target), verb); }
    // Every record of a paginated list, page after page, checking each page's envelope.
    QJsonArray walk(const QString &path, const QString &query = QString());
    // The book flag chooses the rules for the two addresses, which differ between books and
    // pictures. A failed check returns from this method only, so a loop that calls it asks
    // QTest::currentTestFailed() before going on.
    void verifyRecord(const QJsonValue &value, bool book);

    // Members are destroyed in reverse order of declaration: the client goes first, then the
    // server, the router, the store and catalog the router was built from, and last this
    // directory, which is removed from disk with the pictures' path in it. Keep the order when
    // adding a member.
    QTemporaryDir m_data;
    std::unique_ptr<Catalog> m_catalog;
    std::unique_ptr<PictureStore> m_pictures;
    std::shared_ptr<CatalogRouter> m_router;
    std::unique_ptr<CatalogServer> m_server;
    QNetworkAccessManager m_network;
    QSslConfiguration m_tls;
    // Scheme, address and port without a closing slash. It is empty until initTestCase() knows the
    // port, and records are expected to carry addresses that begin with it.
    QString m_origin;
};

// A failed check here makes Qt Test skip the test functions, so they can use the server and
// m_origin without checking them again.
void TestCatalogServer::initTestCase()
{
    QVERIFY(m_data.isValid());
    m_catalog = std::make_unique<Catalog>(CatalogGenerator::generate(SampleBooks::outlines()));
    m_pictures = std::make_unique<PictureStore>(m_data.path());
    m_router = std::make_shared<CatalogRouter>(*m_catalog, *m_pictures);

    const TlsCredentials credentials =
        TlsCredentials::fromPemFiles(QStringLiteral(TINTARO_TEST_CERT), QStringLiteral(TINTARO_TEST_KEY));
    QVERIFY2(credentials.error.isEmpty(), qPrintable(credentials.error));
    m_server = std::make_unique<CatalogServer>(m_router, credentials.configuration);
    // Port 0 lets the system pick a free one, so test programs can run side by side. The port
    // really taken comes back, and 0 counts as a failed start.
    const quint16 port = m_server->start(QHostAddress::LocalHost, 0);
    QVERIFY(port != 0);
    m_origin = QStringLiteral("https://127.0.0.1:%1").arg(port);

    // Trust exactly the test certificate; certificate errors stay errors.
    m_tls = QSslConfiguration::defaultConfiguration();
    QVERIFY(m_tls.addCaCertificates(QStringLiteral(TINTARO_TEST_CERT)));
}

// Sends one request and blocks until it is answered or two minutes have passed. An error status
// such as 404 still fills in the type and body, which the refusal tests read.
Fetched TestCatalogServer::fetch(const QUrl &url, const QByteArray &verb)
{
    QNetworkRequest request(url);
    request.setSslConfiguration(m_tls);
    // The caller of sendCustomRequest() has to dispose of the reply; here it goes when fetch()
    // returns, which is why everything needed is copied into Fetched first.
    std::unique_ptr<QNetworkReply> reply(m_network.sendCustomRequest(request, verb));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // The spy only sees signals sent after it was made. Waiting on a reply that had already
    // finished would sit out the full 120 seconds. The wait runs an event loop, which the client
    // needs to make progress.
    if (!reply->isFinished())
        finished.wait(120000);

    Fetched fetched;
    fetched.finished = reply->isFinished();
    // Without an answer the attribute is an invalid variant, which toInt() turns into 0.
    fetched.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (fetched.status == 0)
        qWarning() << "no answer from" << url << reply->errorString();
    fetched.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    fetched.body = reply->readAll();
    return fetched;
}

void TestCatalogServer::verifyRecord(const QJsonValue &value, bool book)
{
    QVERIFY(value.isObject());
    const QJsonObject record = value.toObject();
    // QJsonObject::keys() is sorted, so the expected names stand in alphabetical order. Comparing
    // whole lists refuses an extra key as well as a missing one.
    QCOMPARE(record.keys(), (QStringList{"coloring_url", "created_at", "id", "image_url", "name", "updated_at"}));
    // JSON has a single number type, so whole numbers need a test of their own: toInteger() gives
    // 0 for a fraction, and an id of 1.5 fails because 1.5 is not 0.
    QVERIFY(record["id"].isDouble() && record["id"].toDouble() == double(record["id"].toInteger()));
    QVERIFY(record["name"].isString() && !record["name"].toString().isEmpty());
    QVERIFY(record["created_at"].isString() && record["updated_at"].isString());
    QVERIFY(QDateTime::fromString(record["created_at"].toString(), Qt::ISODateWithMs).isValid());
    QVERIFY(record["coloring_url"].isString());
    if (book) {
        // A book has nothing to colour itself: its coloring_url is present but empty. Its cover
        // may be null, whereas a picture needs both addresses.
        QCOMPARE(record["coloring_url"].toString(), QString());
        QVERIFY(record["image_url"].isNull() || record["image_url"].toString().startsWith(m_origin + "/"));
    } else {
        QVERIFY(record["coloring_url"].toString().startsWith(m_origin + "/"));
        QVERIFY(record["image_url"].toString().startsWith(m_origin + "/"));
    }
}

// Gathers the entries of all pages in order. Any failure logs a warning and returns an empty
// array, which looks the same as a list without entries; a caller that expects nothing has to
// check the first page itself, as search() does.
QJsonArray TestCatalogServer::walk(const QString &path, const QString &query)
{
    QJsonArray all;
    const QString separator = query.isEmpty() ? QString() : QStringLiteral("&");
    int totalPages = -1;
    // Goes one page past the end, which must answer 200 with an empty list. With three pages,
    // pages 1 to 4 are asked for; with none, page 1 is that extra page and the loop ends after it.
    // The total is unknown (-1) until the first answer.
    for (int page = 1; totalPages < 0 || page <= totalPages + 1; ++page) {
        // The page goes in through a second arg(), which replaces the lowest-numbered marker still
        // in the text. An encoded query may hold %20 or %93, which also look like markers, but
        // they rank above %4 and stay as they are.
        const Fetched answer = fetch(QStringLiteral("%1?%2%3page=%4").arg(path, query, separator).arg(page));
        if (!answer.finished || answer.status != 200) {
            qWarning() << path << "page" << page << "answered" << answer.status;
            return {};
        }
        const QJsonObject envelope = answer.json();
        const QJsonValue pages = envelope["pagination"].toObject()["total_pages"];
        // The total has to be the same on every page; if it moved during the walk, the end of the
        // loop would move with it.
        if (!pages.isDouble() || (totalPages >= 0 && pages.toInt() != totalPages)) {
            qWarning() << path << "page" << page << "has a broken pagination";
            return {};
        }
        totalPages = pages.toInt();
        const QJsonArray entries = envelope["coloring_images"].toArray();
        // Pages before the last must be full and the one after it empty. The last has no exact
        // size, marked by -1: anything from 1 to 24 entries will do, so an empty last page counts
        // as a wrong total.
        const qsizetype expected = page < totalPages ? pageSize : page == totalPages ? -1 : 0;
        if (!envelope["coloring_images"].isArray() || (expected >= 0 && entries.size() != expected)
            || (expected < 0 && (entries.isEmpty() || entries.size() > pageSize))) {
            qWarning() << path << "page" << page << "of" << totalPages << "holds" << entries.size();
            return {};
        }
        for (const QJsonValue &entry : entries)
            all.append(entry);
    }
    return all;
}

// Only the newest lists promise an order by date, hence the flag; the popular one is checked for
// completeness alone.
void TestCatalogServer::pictureListsPageThroughEveryPicture_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("newestFirst");

    QTest::newRow("newest") << QStringLiteral("/api/v1/coloring_images") << true;
    QTest::newRow("newest in vietnamese") << QStringLiteral("/vi/api/v1/coloring_images") << true;
    QTest::newRow("popular") << QStringLiteral("/api/v1/coloring_images/popular") << false;
}

void TestCatalogServer::pictureListsPageThroughEveryPicture()
{
    QFETCH(QString, path);
    QFETCH(bool, newestFirst);

    const QJsonArray all = walk(path);
    // Together with the count of distinct ids at the end, this shows that paging neither drops nor
    // repeats a picture. It also catches a failed walk, which returns nothing.
    QCOMPARE(all.size(), m_catalog->pictureCount());
    QSet<qint64> ids;
    QDateTime previous;
    for (const QJsonValue &entry : all) {
        verifyRecord(entry, false);
        if (QTest::currentTestFailed())
            return;
        ids.insert(entry["id"].toInteger());
        const QDateTime created = QDateTime::fromString(entry["created_at"].toString(), Qt::ISODateWithMs);
        // Equal times are allowed, so pictures created together may come in either order. The
        // first entry has no predecessor, and an invalid date skips the check.
        if (newestFirst && previous.isValid())
            QVERIFY2(created <= previous, qPrintable(entry["created_at"].toString()));
        previous = created;
    }
    QCOMPARE(ids.size(), all.size());
}

// Compares the ids as received first, to see that the orders differ, and sorts both afterwards, to
// see that the pictures are the same. Sorting earlier would lose the first check.
void TestCatalogServer::popularHoldsTheNewestPicturesInAnotherOrder()
{
    const QJsonArray newest = walk(QStringLiteral("/api/v1/coloring_images"));
    const QJsonArray popular = walk(QStringLiteral("/api/v1/coloring_images/popular"));
    QList<qint64> newestIds;
    QList<qint64> popularIds;
    for (const QJsonValue &entry : newest)
        newestIds.append(entry["id"].toInteger());
    for (const QJsonValue &entry : popular)
        popularIds.append(entry["id"].toInteger());
    // Two failed walks would both be empty.
    QVERIFY(!newestIds.isEmpty());
    QVERIFY(newestIds != popularIds);
    std::sort(newestIds.begin(), newestIds.end());
    std::sort(popularIds.begin(), popularIds.end());
    QCOMPARE(popularIds, newestIds);
}

void TestCatalogServer::search_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("mustFind");

    // Encodes the text as UTF-8 percent codes, so a space becomes %20 and ồ becomes %E1%BB%93.
    const auto q = [](const QString &text) { return QStringLiteral("q=") + QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    QTest::newRow("without tones finds tones") << "/vi/api/v1/" << q("hoa") << QStringList{"Hoa hồng", "Mèo hóa trang"};
    QTest::newRow("capitals with marks") << "/vi/api/v1/" << q("HỒNG") << QStringList{"Hoa hồng", "Chậu hoa hồng"};
    // The letter đ has no Unicode decomposition into d and a mark, so stripping combining marks
    // does not reach it; it needs a row apart from the tones.
    QTest::newRow("d with stroke") << "/vi/api/v1/" << q("duong lang") << QStringList{"Đường làng"};
    // Written without q(), which would encode the plus as %2B and so ask for a literal plus sign.
    QTest::newRow("plus as space") << "/vi/api/v1/" << QStringLiteral("q=duong+lang") << QStringList{"Đường làng"};
    QTest::newRow("english names on the common base") << "/api/v1/" << q("rose") << QStringList{"Roses", "Rose pot"};
    // The search text may be Vietnamese while the names in the answer stay in the language of the
    // base.
    QTest::newRow("vietnamese words on the common base") << "/api/v1/" << q("hoa hồng") << QStringList{"Roses"};
    QTest::newRow("by book name") << "/api/v1/" << q("under the sea") << QStringList{"Octopus", "Pufferfish"};
    QTest::newRow("nothing matches") << "/api/v1/" << q("zebra") << QStringList();
    // The letters occur within "mandala", a word the sample books use, yet a match in the middle
    // of a word does not count.
    QTest::newRow("inside a word finds nothing") << "/api/v1/" << q("andala") << QStringList();
    // An empty search finds nothing rather than everything.
    QTest::newRow("empty text") << "/api/v1/" << q("") << QStringList();
}

void TestCatalogServer::search()
{
    QFETCH(QString, base);
    QFETCH(QString, query);
    QFETCH(QStringList, mustFind);

    const QJsonArray found = walk(base + QStringLiteral("coloring_images/search"), query);
    QStringList names;
    for (const QJsonValue &entry : found)
        names.append(entry["name"].toString());
    for (const QString &name : mustFind)
        QVERIFY2(names.contains(name), qPrintable(name + " not in " + names.join(", ")));
    // An empty walk could also be a failed one, so the first page is fetched again and must be a
    // proper 200 with no entries and a total of 0 pages.
    if (mustFind.isEmpty()) {
        const Fetched first = fetch(base + QStringLiteral("coloring_images/search?") + query);
        QCOMPARE(first.status, 200);
        QCOMPARE(first.json()["coloring_images"].toArray().size(), 0);
        QCOMPARE(first.json()["pagination"].toObject()["total_pages"].toInt(), 0);
    } else {
        // Finding the expected names proves little if the search returns the whole catalog, so the
        // result has to be smaller than that.
        QVERIFY(names.size() < m_catalog->pictureCount());
    }
}

void TestCatalogServer::bookListSpeaksTheLanguageOfItsBase()
{
    const Fetched english = fetch(QStringLiteral("/api/v1/coloring_books"));
    const Fetched vietnamese = fetch(QStringLiteral("/vi/api/v1/coloring_books"));
    QCOMPARE(english.status, 200);
    QCOMPARE(vietnamese.status, 200);
    QCOMPARE(english.contentType, QByteArray("application/json"));
    QVERIFY(!english.json().contains("pagination"));

    const QJsonArray englishBooks = english.json()["coloring_books"].toArray();
    const QJsonArray vietnameseBooks = vietnamese.json()["coloring_books"].toArray();
    QVERIFY(englishBooks.size() >= 8);
    QCOMPARE(vietnameseBooks.size(), englishBooks.size());
    QStringList englishNames;
    QStringList vietnameseNames;
    int withoutCover = 0;
    for (qsizetype i = 0; i < englishBooks.size(); ++i) {
        verifyRecord(englishBooks[i], true);
        verifyRecord(vietnameseBooks[i], true);
        if (QTest::currentTestFailed())
            return;
        // Both languages must list the same books in the same order; only the names differ.
        QCOMPARE(vietnameseBooks[i]["id"], englishBooks[i]["id"]);
        englishNames.append(englishBooks[i]["name"].toString());
        vietnameseNames.append(vietnameseBooks[i]["name"].toString());
        withoutCover += englishBooks[i]["image_url"].isNull() ? 1 : 0;
    }
    QVERIFY(englishNames.contains("Animals") && !englishNames.contains("Động vật"));
    QVERIFY(vietnameseNames.contains("Động vật") && !vietnameseNames.contains("Animals"));
    // At least one sample book has no cover, so the null image_url that verifyRecord() allows
    // really occurs here.
    QVERIFY(withoutCover >= 1);
}

void TestCatalogServer::booksOpenIntoSubBooksThenPictures_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("firstSubBook");

    QTest::newRow("common base") << "/api/v1/" << "Simple mandalas";
    QTest::newRow("vietnamese base") << "/vi/api/v1/" << "Mandala đơn giản";
}

// Follows every book down two levels: a book answers with sub-books and has no coloring_images
// key, a sub-book answers with pictures and a coloring_books key that is null. A client can tell
// the two kinds of page apart by that.
void TestCatalogServer::booksOpenIntoSubBooksThenPictures()
{
    QFETCH(QString, base);
    QFETCH(QString, firstSubBook);

    const QJsonArray books = fetch(base + QStringLiteral("coloring_books")).json()["coloring_books"].toArray();
    QVERIFY(!books.isEmpty());
    QStringList subBookNames;
    for (const QJsonValue &book : books) {
        const Fetched shelf = fetch(base + QStringLiteral("coloring_books/%1?page=1").arg(book["id"].toInteger()));
        QCOMPARE(shelf.status, 200);
        const QJsonObject envelope = shelf.json();
        QVERIFY(!envelope.contains("coloring_images"));
        QCOMPARE(envelope["pagination"].toObject()["total_pages"].toInt(), 1);
        const QJsonArray subBooks = envelope["coloring_books"].toArray();
        QVERIFY(!subBooks.isEmpty());

        for (const QJsonValue &subBook : subBooks) {
            verifyRecord(subBook, true);
            if (QTest::currentTestFailed())
                return;
            subBookNames.append(subBook["name"].toString());
            const Fetched pictures = fetch(base + QStringLiteral("coloring_books/%1?page=1").arg(subBook["id"].toInteger()));
            QCOMPARE(pictures.status, 200);
            QVERIFY(pictures.json().contains("coloring_books") && pictures.json()["coloring_books"].isNull());
            const QJsonArray entries = pictures.json()["coloring_images"].toArray();
            QVERIFY(!entries.isEmpty());
            // One picture per sub-book is enough here; the picture list tests check the rest
            // record by record.
            verifyRecord(entries.first(), false);
        }
    }
    // The first sub-book of the first book shows that the language of the base reaches the second
    // level too. The checks for empty lists above guarantee that first() has something to return.
    QCOMPARE(subBookNames.first(), firstSubBook);
}

// Looks for the first sub-book with two pages or more instead of naming one, so the sample books
// can change. The first request carries no page number and still has to report the total.
void TestCatalogServer::longBookPagesLikeTheLists()
{
    const QJsonArray books = fetch(QStringLiteral("/api/v1/coloring_books")).json()["coloring_books"].toArray();
    for (const QJsonValue &book : books) {
        const QJsonObject shelf = fetch(QStringLiteral("/api/v1/coloring_books/%1").arg(book["id"].toInteger())).json();
        for (const QJsonValue &subBook : shelf["coloring_books"].toArray()) {
            const QString path = QStringLiteral("/api/v1/coloring_books/%1").arg(subBook["id"].toInteger());
            const int pages = fetch(path).json()["pagination"].toObject()["total_pages"].toInt();
            if (pages < 2)
                continue;
            const QJsonArray all = walk(path);
            QVERIFY(all.size() > pageSize);
            return;
        }
    }
    // Without a long sub-book nothing would have been tested, so that counts as a failure and not
    // as a pass.
    QFAIL("no book is long enough to need a second page");
}

// An address that names nothing gets 404, a known address with an unusable parameter 400, and a
// verb other than reading 405.
void TestCatalogServer::refusesBadRequests_data()
{
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("status");

    QTest::newRow("unknown book") << QByteArray("GET") << "/api/v1/coloring_books/99999" << 404;
    // Pictures and books do not share ids: 1001 is a picture, and asking for it as a book must not
    // open anything. The row with book 1 as a picture is the reverse case.
    QTest::newRow("picture id as book") << QByteArray("GET") << "/api/v1/coloring_books/1001" << 404;
    QTest::newRow("book id in words") << QByteArray("GET") << "/vi/api/v1/coloring_books/one" << 404;
    // Many number parsers accept a leading plus, which would give book 1 a second address.
    QTest::newRow("book id with sign") << QByteArray("GET") << "/api/v1/coloring_books/+1" << 404;
    QTest::newRow("page zero") << QByteArray("GET") << "/api/v1/coloring_images?page=0" << 400;
    QTest::newRow("negative page") << QByteArray("GET") << "/api/v1/coloring_images/popular?page=-2" << 400;
    QTest::newRow("page in words") << QByteArray("GET") << "/api/v1/coloring_images?page=two" << 400;
    QTest::newRow("fractional page") << QByteArray("GET") << "/api/v1/coloring_images?page=1.5" << 400;
    QTest::newRow("empty page") << QByteArray("GET") << "/api/v1/coloring_images?page=" << 400;
    // Above 2,147,483,647, the largest 32-bit signed integer, so it must be refused and not
    // wrapped round to some other page.
    QTest::newRow("page beyond integers") << QByteArray("GET") << "/api/v1/coloring_images?page=99999999999" << 400;
    QTest::newRow("bad page of a book") << QByteArray("GET") << "/api/v1/coloring_books/1?page=x" << 400;
    QTest::newRow("bad page of a search") << QByteArray("GET") << "/api/v1/coloring_images/search?q=hoa&page=0" << 400;
    QTest::newRow("over-long search") << QByteArray("GET") << "/api/v1/coloring_images/search?q=" + QString(300, 'a') << 400;
    QTest::newRow("unknown version") << QByteArray("GET") << "/api/v2/coloring_images" << 404;
    QTest::newRow("unknown language") << QByteArray("GET") << "/fr/api/v1/coloring_images" << 404;
    QTest::newRow("unknown list") << QByteArray("GET") << "/api/v1/coloring_images/oldest" << 404;
    QTest::newRow("encoded traversal") << QByteArray("GET") << "/static/pictures/..%2F..%2Fetc/preview.png" << 404;
    QTest::newRow("unknown picture") << QByteArray("GET") << "/static/pictures/99999/preview.png" << 404;
    // The picture itself exists; only the file name is unknown.
    QTest::newRow("unknown picture file") << QByteArray("GET") << "/static/pictures/1001/key.pem" << 404;
    QTest::newRow("book as picture") << QByteArray("GET") << "/static/pictures/1/line-art.png" << 404;
    QTest::newRow("post") << QByteArray("POST") << "/api/v1/coloring_images" << 405;
    QTest::newRow("delete") << QByteArray("DELETE") << "/api/v1/coloring_books/1" << 405;
}

void TestCatalogServer::refusesBadRequests()
{
    QFETCH(QByteArray, verb);
    QFETCH(QString, target);
    QFETCH(int, status);

    // Has to be in place before the request, since a spy misses earlier signals. The count of one
    // must also be read before the closing request of this test, which is served as well.
    QSignalSpy served(m_server.get(), &CatalogServer::requestServed);
    const Fetched refused = fetch(target, verb);
    QVERIFY(refused.finished);
    QCOMPARE(refused.status, status);
    QCOMPARE(refused.contentType, QByteArray("application/json"));
    QVERIFY(refused.json()["error"].isString());
    QCOMPARE(served.size(), 1);
    // The signal's first argument is a log line: it starts with the verb and holds the status
    // between spaces, for example "GET " at the start and " 404 " further on.
    QVERIFY(served.first().first().toString().startsWith(QString::fromLatin1(verb) + ' '));
    QVERIFY(served.first().first().toString().contains(QStringLiteral(" %1 ").arg(status)));

    // A refusal must not keep the server from answering the next request.
    QCOMPARE(fetch(QStringLiteral("/api/v1/coloring_books")).status, 200);
}

// Fetches the addresses exactly as a record gives them, so a wrong host, port or path in a record
// fails here even if the pictures themselves are right.
void TestCatalogServer::recordAddressesServePictures()
{
    const QJsonObject record = fetch(QStringLiteral("/api/v1/coloring_images?page=1")).json()["coloring_images"][0].toObject();

    const Fetched preview = fetch(QUrl(record["image_url"].toString()));
    QCOMPARE(preview.status, 200);
    QCOMPARE(preview.contentType, QByteArray("image/png"));
    const QImage thumbnail = preview.image();
    QCOMPARE(thumbnail.size(), QSize(320, 400));
    QCOMPARE(thumbnail.pixelColor(0, 0), QColor(Qt::white));

    const QImage lineArt = fetch(QUrl(record["coloring_url"].toString())).image();
    QCOMPARE(lineArt.size(), QSize(1080, 1350));
    QVERIFY(lineArt.hasAlphaChannel());
    int transparent = 0;
    int black = 0;
    // One known format with separate alpha, whatever the PNG decoder chose.
    const QImage pixels = lineArt.convertToFormat(QImage::Format_ARGB32);
    // Every third pixel in both directions is a ninth of the work, and close enough for shares as
    // coarse as a half and a hundredth.
    for (int y = 0; y < pixels.height(); y += 3) {
        for (int x = 0; x < pixels.width(); x += 3) {
            const QRgb pixel = pixels.pixel(x, y);
            transparent += qAlpha(pixel) == 0 ? 1 : 0;
            // Only fully opaque, nearly black pixels count as line; soft, half-transparent edges
            // are left out of both counts.
            black += qAlpha(pixel) == 255 && qGray(pixel) < 40 ? 1 : 0;
        }
    }
    // For 1080 by 1350 this gives 451 × 360 = 162,360, so more than 81,180 samples must be
    // transparent and more than 1,623 black.
    const int samples = (pixels.height() / 3 + 1) * (pixels.width() / 3);
    QVERIFY2(transparent > samples / 2, "the painting must show through the line art");
    QVERIFY2(black > samples / 100, "the line art must have lines");

    const QJsonArray books = fetch(QStringLiteral("/api/v1/coloring_books")).json()["coloring_books"].toArray();
    // Books may lack a cover, so the first one that has an address is used.
    const auto covered = std::find_if(books.begin(), books.end(), [](const QJsonValue &book) { return book["image_url"].isString(); });
    QVERIFY(covered != books.end());
    const Fetched cover = fetch(QUrl(covered->toObject()["image_url"].toString()));
    QCOMPARE(cover.status, 200);
    QVERIFY(!cover.image().isNull());
}

void TestCatalogServer::placeholderIsAnOpaqueWhitePage()
{
    const Fetched placeholder = fetch(QStringLiteral("/static/placeholder.png"));
    QCOMPARE(placeholder.status, 200);
    QCOMPARE(placeholder.contentType, QByteArray("image/png"));
    const QImage page = placeholder.image();
    QCOMPARE(page.size(), QSize(1080, 1350));
    // Has to be checked on the decoded image: the conversion to RGB32 below drops alpha, after
    // which a transparent page could no longer be told from an opaque one.
    QVERIFY(!page.hasAlphaChannel());
    QImage white(page.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QCOMPARE(page.convertToFormat(QImage::Format_RGB32), white);
}

// A core application without a window system is enough: QImage works without one, and the network
// client only needs the event loop. The include that follows brings in the meta-object code,
// needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestCatalogServer)
#include "tst_catalog_server.moc"
