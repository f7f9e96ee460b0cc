/*
 * Checks routing, answering, log text, the answer cache and HTTP dates by calling the code
 * in-process. initTestCase() builds one catalogue, picture store, router and RequestAnswering,
 * which the request tests share; the cache and date tests need none of them. Each function ending
 * in _data fills a table, and Qt Test runs the function of the same name once per row. The current
 * time is passed in as a constant, so date fields can be compared exactly.
 */
#include "api/catalog_router.h"
#include "model/catalog_generator.h"
#include "model/sample_books.h"
#include "render/picture_store.h"
#include "server/answer_cache.h"
#include "server/answer_headers.h"
#include "server/request_answer.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace http = boost::beast::http;

namespace {
const QByteArray listTarget = "/api/v1/coloring_images?page=1";
constexpr std::time_t now = 1'900'000'000;

// The name may be a Beast field constant or plain text, as find() accepts both. A missing field
// gives an empty array, which is how the tests check that a header is absent.
template<class Name>
QByteArray field(const RequestAnswer &answer, Name name)
{
    const auto found = answer.response.find(name);
    return found == answer.response.end() ? QByteArray() : QByteArray(found->value().data(), qsizetype(found->value().size()));
}

QByteArray body(const RequestAnswer &answer)
{
    return QByteArray(answer.response.body().data(), qsizetype(answer.response.body().size()));
}
} // namespace

// The server's answers made directly, without a connection: what a request gets is a function of
// the request, the catalogue and the time.
class TestCatalogAnswers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void logLinesShowOnlyPrintableText_data();
    void logLinesShowOnlyPrintableText();
    void answersKnowTheirOneSpelling_data();
    void answersKnowTheirOneSpelling();
    void theAnswerCacheIsBoundedInEntriesAndRealMemory();
    void datesAreWrittenAsHttpDoes_data();
    void datesAreWrittenAsHttpDoes();

private:
    // Members are destroyed in reverse order, so the answering and the router go before the
    // catalogue and the pictures they were built from, and the directory goes last. Keep this
    // order when adding members.
    QTemporaryDir m_data;
    std::unique_ptr<Catalog> m_catalog;
    std::unique_ptr<PictureStore> m_pictures;
    std::shared_ptr<CatalogRouter> m_router;
    std::unique_ptr<RequestAnswering> m_answering;
    std::time_t m_changed = 0;
};

void TestCatalogAnswers::initTestCase()
{
    QVERIFY(m_data.isValid());
    m_catalog = std::make_unique<Catalog>(CatalogGenerator::generate(SampleBooks::outlines()));
    m_pictures = std::make_unique<PictureStore>(m_data.path());
    m_router = std::make_shared<CatalogRouter>(*m_catalog, *m_pictures);
    // Taken from the router rather than written down, so the conditional requests below follow the
    // catalogue's own date.
    m_changed = std::time_t(m_router->lastModified().toSecsSinceEpoch());
    m_answering = std::make_unique<RequestAnswering>(m_router, QStringLiteral("https://catalog.test"), m_changed, 1024 * 1024);
}

void TestCatalogAnswers::answers_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    // Beast's numbering: 11 is HTTP/1.1 and 10 is HTTP/1.0.
    QTest::addColumn<int>("version");
    // "name: value" lines; {etag} and {changed} stand for the list's validators, {before} for a
    // time before the catalogue's change.
    QTest::addColumn<QByteArrayList>("headers");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("withBody");
    QTest::addColumn<bool>("keepAlive");

    QTest::newRow("a list") << QByteArray("GET") << listTarget << 11 << QByteArrayList{} << 200 << true << true;
    QTest::newRow("its head") << QByteArray("HEAD") << listTarget << 11 << QByteArrayList{} << 200 << false << true;
    QTest::newRow("its tag again") << QByteArray("GET") << listTarget << 11 << QByteArrayList{"If-None-Match: {etag}"} << 304 << false << true;
    QTest::newRow("another tag") << QByteArray("GET") << listTarget << 11 << QByteArrayList{"If-None-Match: \"other\""} << 200 << true << true;
    // A time equal to the last change counts as unchanged; the next row, 60 seconds earlier, gets
    // the full list.
    QTest::newRow("not changed since") << QByteArray("GET") << listTarget << 11 << QByteArrayList{"If-Modified-Since: {changed}"} << 304 << false << true;
    QTest::newRow("changed since") << QByteArray("GET") << listTarget << 11 << QByteArrayList{"If-Modified-Since: {before}"} << 200 << true << true;
    // HTTP/1.0 does not keep connections open by default, so the same request that stays open
    // under 1.1 closes here.
    QTest::newRow("HTTP/1.0") << QByteArray("GET") << listTarget << 10 << QByteArrayList{} << 200 << true << false;
    QTest::newRow("closing") << QByteArray("GET") << listTarget << 11 << QByteArrayList{"Connection: close"} << 200 << true << false;
    QTest::newRow("unknown") << QByteArray("GET") << QByteArray("/api/v1/nothing") << 11 << QByteArrayList{} << 404 << true << true;
    QTest::newRow("another method") << QByteArray("POST") << listTarget << 11 << QByteArrayList{} << 405 << true << true;
    // The header alone decides, since the test attaches no body bytes. The connection has to
    // close, because an unread body would otherwise be taken for the start of the next request.
    QTest::newRow("a body") << QByteArray("GET") << listTarget << 11 << QByteArrayList{"Content-Length: 5"} << 413 << true << false;
    QTest::newRow("an empty body") << QByteArray("GET") << listTarget << 11 << QByteArrayList{"Content-Length: 0"} << 200 << true << true;
    QTest::newRow("a chunked body") << QByteArray("GET") << listTarget << 11 << QByteArrayList{"Transfer-Encoding: chunked"} << 413 << true << false;
    // Two lengths are refused even though they agree, and even though a single 0 is accepted
    // above.
    QTest::newRow("two lengths") << QByteArray("GET") << listTarget << 11 << QByteArrayList{"Content-Length: 0", "Content-Length: 0"} << 400 << true << false;
    QTest::newRow("an encoding other than chunked") << QByteArray("GET") << listTarget << 11 << QByteArrayList{"Transfer-Encoding: gzip"} << 400 << true << false;
}

void TestCatalogAnswers::answers()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(int, version);
    QFETCH(QByteArrayList, headers);
    QFETCH(int, status);
    QFETCH(bool, withBody);
    QFETCH(bool, keepAlive);

    // The plain GET is the yardstick for every row: its tag fills {etag}, and its body gives the
    // expected bytes and length.
    const RequestAnswer plain = m_answering->answer(CatalogHttpRequest(http::verb::get, listTarget.toStdString(), 11), now);
    const QByteArray etag = field(plain, http::field::etag);
    // Without this check an empty tag would slip into the placeholders. The leading quote also
    // rules out a weak tag, which starts with W/.
    QVERIFY(etag.startsWith('"'));

    CatalogHttpRequest request(http::string_to_verb(method.toStdString()), target.toStdString(), unsigned(version));
    // Each header is a copy, so the replacements leave the row's data alone.
    for (QByteArray header : headers) {
        header.replace("{etag}", etag)
                .replace("{changed}", AnswerHeaders::httpDate(m_changed))
                .replace("{before}", AnswerHeaders::httpDate(m_changed - 60));
        // Splits at the first colon and skips the space after it: in "Content-Length: 5" the colon
        // is at 14 and the value starts at 16. Rows must keep exactly that form.
        const qsizetype colon = header.indexOf(':');
        // insert() adds a field where set() would replace one, which the row with two lengths
        // depends on.
        request.insert(header.left(colon).toStdString(), header.mid(colon + 2).toStdString());
    }
    const RequestAnswer answer = m_answering->answer(request, now);

    QCOMPARE(answer.response.result_int(), unsigned(status));
    // The flag and the message's own connection semantics must agree, or client and server would
    // differ on whether the connection stays open.
    QCOMPARE(answer.keepAlive, keepAlive);
    QCOMPARE(answer.response.keep_alive(), keepAlive);
    QCOMPARE(field(answer, http::field::date), AnswerHeaders::httpDate(now));
    QCOMPARE(field(answer, "X-Content-Type-Options"), QByteArray("nosniff"));
    QCOMPARE(body(answer).isEmpty(), !withBody);
    if (status == 200) {
        // The same bytes and validators whether or not the body goes out.
        QCOMPARE(field(answer, http::field::etag), etag);
        QCOMPARE(field(answer, http::field::last_modified), AnswerHeaders::httpDate(m_changed));
        // For HEAD this is still the length of the GET body, although the body itself is empty.
        QCOMPARE(field(answer, http::field::content_length), QByteArray::number(body(plain).size()));
        if (withBody)
            QCOMPARE(body(answer), body(plain));
    }
    // A 304 describes no content of its own but repeats the tag, so the client can go on using its
    // copy.
    if (status == 304) {
        QCOMPARE(field(answer, http::field::content_type), QByteArray());
        QCOMPARE(field(answer, http::field::content_length), QByteArray());
        QCOMPARE(field(answer, http::field::etag), etag);
    }
    if (status == 405)
        QCOMPARE(field(answer, http::field::allow), QByteArray("GET, HEAD"));
    if (status >= 400)
        QVERIFY(body(answer).startsWith("{\"error\":"));
    QVERIFY2(answer.logLine.contains(QString::number(status)), qPrintable(answer.logLine));
}

void TestCatalogAnswers::logLinesShowOnlyPrintableText_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QByteArray("/api/v1/coloring_images?page=1") << QStringLiteral("/api/v1/coloring_images?page=1");
    // The bytes C2 9B form one control character and are shown byte by byte. The literal is split
    // because a hex escape takes every hex digit that follows, so the b would otherwise become
    // part of it.
    QTest::newRow("a C1 control in UTF-8") << QByteArray("/a\xC2\x9B" "b") << QStringLiteral("/a\\xc2\\x9bb");
    // Only the unprintable bytes are rewritten; the printable "[2J" after the escape stays as it
    // is.
    QTest::newRow("a line break and an escape") << QByteArray("/a\r\n\x1B[2J") << QStringLiteral("/a\\x0d\\x0a\\x1b[2J");
    // The backslash is escaped too, so a target that spells out \x41 cannot be mistaken for an
    // escape made by the log.
    QTest::newRow("a backslash") << QByteArray("/a\\x41") << QStringLiteral("/a\\x5cx41");
    // The first 200 characters are kept, followed by the full length of 300.
    QTest::newRow("too long") << QByteArray(300, 'a') << QString(200, u'a') + QStringLiteral("...(300 bytes)");
}

void TestCatalogAnswers::logLinesShowOnlyPrintableText()
{
    QFETCH(QByteArray, target);
    QFETCH(QString, shown);
    QCOMPARE(loggableRequestText(target), shown);
    const RequestAnswer answer = m_answering->answer(CatalogHttpRequest(http::verb::get, target.toStdString(), 11), now);
    // The space after the target proves that it ends there, with nothing unescaped trailing it.
    QVERIFY2(answer.logLine.startsWith(QStringLiteral("GET ") + shown + u' '), qPrintable(answer.logLine));
}


// Answers are kept under their one spelling, which every variation of a request shares: the app's
// own targets are it, and nothing a client varies makes another.
void TestCatalogAnswers::answersKnowTheirOneSpelling_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("status");
    // Empty means that resolve() must not find a route, whether the answer is 404 or 400.
    QTest::addColumn<QByteArray>("canonical");

    const QByteArray search = "/api/v1/coloring_images/search?page=1&q=m%C3%A8o%20ng%E1%BB%A7";
    QTest::newRow("a list page as the app asks") << listTarget << 200 << listTarget;
    QTest::newRow("a later page") << QByteArray("/vi/api/v1/coloring_images/popular?page=3") << 200 << QByteArray("/vi/api/v1/coloring_images/popular?page=3");
    // A page is read as a number, so 01 and 1 share one spelling. Ids are stricter: 01001 further
    // down is a 404.
    QTest::newRow("a page with a leading zero") << QByteArray("/api/v1/coloring_images?page=01") << 200 << listTarget;
    QTest::newRow("an unread query item") << QByteArray("/api/v1/coloring_images?page=1&x=2") << 200 << listTarget;
    QTest::newRow("a picture that does not exist") << QByteArray("/static/pictures/999999/line-art.png") << 404 << QByteArray();
    QTest::newRow("a book that does not exist") << QByteArray("/api/v1/coloring_books/999999?page=1") << 404 << QByteArray();
    // A missing page means page 1, so both requests share one entry.
    QTest::newRow("no page") << QByteArray("/api/v1/coloring_images") << 200 << listTarget;
    QTest::newRow("a search as the app asks") << search << 200 << search;
    // The canonical form puts page first and writes a space as %20, so neither the order of the
    // items nor a plus sign makes a second spelling.
    QTest::newRow("a search in another order") << QByteArray("/api/v1/coloring_images/search?q=m%C3%A8o+ng%E1%BB%A7&page=1") << 200 << search;
    QTest::newRow("the books") << QByteArray("/api/v1/coloring_books") << 200 << QByteArray("/api/v1/coloring_books");
    // The list of books has no pages, so its query is dropped altogether.
    QTest::newRow("the books with a query") << QByteArray("/api/v1/coloring_books?page=7") << 200 << QByteArray("/api/v1/coloring_books");
    QTest::newRow("a line art") << QByteArray("/static/pictures/1001/line-art.png") << 200 << QByteArray("/static/pictures/1001/line-art.png");
    QTest::newRow("an id with a leading zero") << QByteArray("/static/pictures/01001/line-art.png") << 404 << QByteArray();
    QTest::newRow("a book id with a leading zero") << QByteArray("/api/v1/coloring_books/01?page=1") << 404 << QByteArray();
    QTest::newRow("unknown") << QByteArray("/api/v1/nothing") << 404 << QByteArray();
    QTest::newRow("a bad page") << QByteArray("/api/v1/coloring_images?page=0") << 400 << QByteArray();
}

void TestCatalogAnswers::answersKnowTheirOneSpelling()
{
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    QFETCH(QByteArray, canonical);
    QUrl url(QString::fromLatin1(target), QUrl::StrictMode);
    const CatalogRequest request = CatalogRequest::fromUrl("GET", url, QStringLiteral("https://catalog.test"));
    // Status and spelling come from separate calls on the same request, which keeps route() and
    // resolve() in step.
    QCOMPARE(m_router->route(request).status, status);
    const CatalogRoute route = m_router->resolve(request);
    QCOMPARE(route.found(), !canonical.isEmpty());
    QCOMPARE(route.canonicalTarget, canonical);
}

void TestCatalogAnswers::theAnswerCacheIsBoundedInEntriesAndRealMemory()
{
    AnswerCache cache(64 * 1024, 100);
    // The same object is inserted under every key, yet each entry has to count towards the limits.
    const auto small = std::make_shared<const PreparedAnswer>(PreparedAnswer{404, "application/json", "{}", {}, "no-store"});
    // What a small answer holds is mostly not its body.
    QVERIFY(AnswerCache::entryBytes("/x", *small) > 200);
    // The limits are checked after each insert, so the cache may not exceed them even for a moment
    // between inserts.
    for (int i = 0; i < 1000; ++i) {
        cache.insert("/" + QByteArray::number(i), small);
        QVERIFY(cache.size() <= 100);
        QVERIFY(cache.bytes() <= 64 * 1024);
    }
    // The newest entry has to survive, so room is made by dropping others.
    QVERIFY(cache.find("/999"));
    // Ten entries of 8 KiB fill the bytes before the entries.
    const auto large = std::make_shared<const PreparedAnswer>(PreparedAnswer{200, "image/png", QByteArray(8 * 1024, 'p'), "\"t\"", "max-age=60"});
    // Ten bodies make 80 KiB against a limit of 64 KiB. Eight would already use all of it with
    // nothing left for keys and overhead, so at most seven fit.
    for (int i = 0; i < 10; ++i)
        cache.insert("/large/" + QByteArray::number(i), large);
    // The count includes small entries left from the first loop, so they have to give way as well.
    QVERIFY(cache.size() < 10);
    QVERIFY(cache.bytes() <= 64 * 1024);
    QVERIFY(cache.find("/large/9"));
}

void TestCatalogAnswers::datesAreWrittenAsHttpDoes_data()
{
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("the first second") << qint64(0) << QByteArray("Thu, 01 Jan 1970 00:00:00 GMT");
    // 784111777 is 9075 days and 31777 seconds, which is 08:49:37. Counting 9075 days on from a
    // Thursday gives a Sunday.
    QTest::newRow("the example of HTTP") << qint64(784111777) << QByteArray("Sun, 06 Nov 1994 08:49:37 GMT");
    // 2000 is divisible by 400 and keeps its leap day, while 2100 is not, so there 1 March follows
    // 28 February.
    QTest::newRow("a leap day of a year of hundreds") << qint64(951782400) << QByteArray("Tue, 29 Feb 2000 00:00:00 GMT");
    QTest::newRow("the last second of a leap year") << qint64(1735689599) << QByteArray("Tue, 31 Dec 2024 23:59:59 GMT");
    QTest::newRow("a hundred without a leap day") << qint64(4107542400) << QByteArray("Mon, 01 Mar 2100 00:00:00 GMT");
    // Negative times must round down to the day before; division that truncates towards zero would
    // put -1 in day 0.
    QTest::newRow("before the first second") << qint64(-1) << QByteArray("Wed, 31 Dec 1969 23:59:59 GMT");
}

void TestCatalogAnswers::datesAreWrittenAsHttpDoes()
{
    QFETCH(qint64, time);
    QFETCH(QByteArray, text);
    QCOMPARE(AnswerHeaders::httpDate(std::time_t(time)), text);
    // Parsing the text must give back the same second. The optional keeps the valid time -1 apart
    // from a text that could not be parsed.
    QCOMPARE(AnswerHeaders::parseHttpDate(text), std::optional<std::time_t>(time));
}

QTEST_MAIN(TestCatalogAnswers)
#include "tst_catalog_answers.moc"
