#include "catalog_process.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTest>

namespace {

const QByteArray lineArt = QByteArrayLiteral("/static/pictures/1001/line-art.png");

QDateTime httpDate(const QByteArray &text)
{
    QDateTime date = QLocale::c().toDateTime(QString::fromLatin1(text), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    date.setTimeSpec(Qt::UTC);
    return date;
}

} // namespace

// What a cache, a CDN or a reverse proxy in front of the program relies on.
class TestCatalogCaching : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void answersCarryCachingHeaders_data();
    void answersCarryCachingHeaders();
    void conditionalRequests_data();
    void conditionalRequests();
    void addressesNameThePublicUrl_data();
    void addressesNameThePublicUrl();
    void refusesBadPublicUrls_data();
    void refusesBadPublicUrls();

private:
    RawAnswer get(const QByteArray &target, const QByteArray &headers = {});

    CatalogProcess m_server;
};

void TestCatalogCaching::initTestCase()
{
    QVERIFY(m_server.start());
}

RawAnswer TestCatalogCaching::get(const QByteArray &target, const QByteArray &headers)
{
    RawClient client;
    if (!client.connectTo(m_server.port()))
        return {};
    client.send(getRequest(target, headers));
    return client.read();
}

void TestCatalogCaching::answersCarryCachingHeaders_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("cacheControl");

    QTest::newRow("line art") << lineArt << 200 << QByteArray("public, max-age=31536000, immutable");
    QTest::newRow("placeholder") << QByteArray("/static/placeholder.png") << 200 << QByteArray("public, max-age=31536000, immutable");
    QTest::newRow("newest list") << QByteArray("/api/v1/coloring_images?page=2") << 200 << QByteArray("public, max-age=60");
    QTest::newRow("book list") << QByteArray("/vi/api/v1/coloring_books") << 200 << QByteArray("public, max-age=60");
    QTest::newRow("not found") << QByteArray("/static/pictures/1/line-art.png") << 404 << QByteArray("no-store");
    QTest::newRow("bad page") << QByteArray("/api/v1/coloring_images?page=0") << 400 << QByteArray("no-store");
}

void TestCatalogCaching::answersCarryCachingHeaders()
{
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    QFETCH(QByteArray, cacheControl);

    const RawAnswer answer = get(target);
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.headers.value("cache-control"), cacheControl);
    QCOMPARE(answer.headers.value("x-content-type-options"), QByteArray("nosniff"));
    const QDateTime date = httpDate(answer.headers.value("date"));
    QVERIFY2(date.isValid(), answer.headers.value("date").constData());
    QVERIFY(qAbs(date.secsTo(QDateTime::currentDateTimeUtc())) < 3600);
    if (status != 200) {
        QVERIFY(!answer.headers.contains("etag"));
        return;
    }
    const QByteArray etag = answer.headers.value("etag");
    QVERIFY2(etag.size() > 2 && etag.startsWith('"') && etag.endsWith('"'), etag.constData()); // strong: no W/
    QVERIFY(httpDate(answer.headers.value("last-modified")).isValid());
    // The same bytes give the same tag on every request, and another answer another tag.
    QCOMPARE(get(target).headers.value("etag"), etag);
    QVERIFY(get("/api/v1/coloring_images?page=3").headers.value("etag") != etag);
}

void TestCatalogCaching::conditionalRequests_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("condition"); // ETAG and MODIFIED stand for the answer's own
    QTest::addColumn<int>("status");

    for (const QByteArray &target : {lineArt, QByteArray("/api/v1/coloring_images")}) {
        const QByteArray kind = target == lineArt ? "picture: " : "list: ";
        QTest::newRow(kind + "same tag") << target << QByteArray("If-None-Match: ETAG") << 304;
        QTest::newRow(kind + "same tag, weak form") << target << QByteArray("If-None-Match: W/ETAG") << 304;
        QTest::newRow(kind + "tag among others") << target << QByteArray("If-None-Match: \"old\", ETAG") << 304;
        QTest::newRow(kind + "any tag") << target << QByteArray("If-None-Match: *") << 304;
        QTest::newRow(kind + "other tag") << target << QByteArray("If-None-Match: \"0123\"") << 200;
        QTest::newRow(kind + "not modified since") << target << QByteArray("If-Modified-Since: MODIFIED") << 304;
        QTest::newRow(kind + "modified since") << target << QByteArray("If-Modified-Since: Sat, 01 Jan 2000 00:00:00 GMT") << 200;
        QTest::newRow(kind + "unreadable date") << target << QByteArray("If-Modified-Since: yesterday") << 200;
        // A tag that does not match wins over a date that would.
        QTest::newRow(kind + "other tag, same date") << target << QByteArray("If-None-Match: \"0123\"\r\nIf-Modified-Since: MODIFIED") << 200;
    }
}

void TestCatalogCaching::conditionalRequests()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, condition);
    QFETCH(int, status);

    const RawAnswer full = get(target);
    QCOMPARE(full.status, 200);
    condition.replace("ETAG", full.headers.value("etag")).replace("MODIFIED", full.headers.value("last-modified"));

    RawClient client;
    QVERIFY(client.connectTo(m_server.port()));
    client.send(getRequest(target, condition + "\r\n"));
    const RawAnswer answer = client.read();
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.headers.value("etag"), full.headers.value("etag"));
    QCOMPARE(answer.body, status == 304 ? QByteArray() : full.body);
    // A 304 carries no body, so the next answer on the connection starts right after its header.
    client.send(getRequest("/api/v1/coloring_books"));
    QCOMPARE(client.read().status, 200);
    QCOMPARE(client.leftover(), QByteArray());
}

void TestCatalogCaching::addressesNameThePublicUrl_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("origin"); // empty: the server's own

    QTest::newRow("own address") << QStringList() << QString();
    QTest::newRow("public url") << QStringList{"--public-url", "https://catalog.example.org"} << "https://catalog.example.org";
    QTest::newRow("public url with port and slash") << QStringList{"--public-url", "https://catalog.example.org:8443/"}
                                                    << "https://catalog.example.org:8443";
}

void TestCatalogCaching::addressesNameThePublicUrl()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, origin);

    CatalogProcess server;
    QVERIFY(server.start(arguments));
    if (origin.isEmpty())
        origin = server.origin();
    RawClient client;
    QVERIFY(client.connectTo(server.port()));
    // Forwarded headers come from the client, so they are not trusted.
    client.send(getRequest("/api/v1/coloring_images", "X-Forwarded-Host: evil.example\r\nForwarded: host=evil.example;proto=http\r\n"
                                                      "X-Forwarded-Proto: http\r\n"));
    const RawAnswer answer = client.read();
    QCOMPARE(answer.status, 200);
    const QJsonObject record = QJsonDocument::fromJson(answer.body)["coloring_images"][0].toObject();
    QVERIFY2(record["image_url"].toString().startsWith(origin + "/static/pictures/"), qPrintable(record["image_url"].toString()));
    QVERIFY(record["coloring_url"].toString().startsWith(origin + "/static/pictures/"));
    QVERIFY(!answer.body.contains("evil"));
}

void TestCatalogCaching::refusesBadPublicUrls_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("plain http") << "http://catalog.example.org";
    QTest::newRow("with a path") << "https://catalog.example.org/catalogue";
    QTest::newRow("with credentials") << "https://user:secret@catalog.example.org";
    QTest::newRow("no host") << "https://";
    QTest::newRow("not a url") << "catalog example";
}

void TestCatalogCaching::refusesBadPublicUrls()
{
    QFETCH(QString, url);
    QProcess server;
    server.start(CatalogProcess::program(), CatalogProcess::tlsArguments() + QStringList{"--public-url", url});
    QVERIFY(server.waitForFinished(30000));
    QCOMPARE(server.exitCode(), 2);
    QVERIFY(server.readAllStandardError().contains("--public-url"));
}

QTEST_GUILESS_MAIN(TestCatalogCaching)
#include "tst_catalog_caching.moc"
