#include "catalog_process.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>

#include <memory>
#include <vector>

namespace {

const QByteArray bookList = QByteArrayLiteral("/api/v1/coloring_books");
const QByteArray lineArt = QByteArrayLiteral("/static/pictures/1001/line-art.png");

bool isJsonObject(const QByteArray &body)
{
    return QJsonDocument::fromJson(body).isObject();
}

} // namespace

// The real program attacked over loopback TLS the way a hostile client or a careless proxy would:
// every request costs a bounded amount of memory and time, and every answer is framed so that
// the next one on the connection reads right.
class TestCatalogLimits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void framing_data();
    void framing();
    void timeouts_data();
    void timeouts();
    void refusesConnectionsOverTheLimit();
    void clientsThatDoNotReadCostBoundedMemory();
    void logLinesStayShort();
    void aFailedHandshakeIsLogged();

private:
    CatalogProcess m_server;
};

void TestCatalogLimits::initTestCase()
{
    QVERIFY(m_server.start());
    RawClient warm;
    QVERIFY(warm.connectTo(m_server.port()));
    warm.send(getRequest(lineArt));
    QCOMPARE(warm.read().status, 200);
}

void TestCatalogLimits::framing_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("head");

    const QByteArray get = "GET " + bookList + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    QTest::newRow("32 KiB header field") << get + "X-Fill: " + QByteArray(32 * 1024, 'a') + "\r\n\r\n" << 431 << true << false;
    QByteArray manyFields = get;
    for (int i = 0; i < 3000; ++i)
        manyFields += "X-F: " + QByteArray::number(i) + "\r\n";
    QTest::newRow("3,000 header fields") << manyFields + "\r\n" << 431 << true << false;
    QTest::newRow("20 KiB request line") << getRequest(bookList + "?q=" + QByteArray(20 * 1024, 'b')) << 431 << true << false;
    // Only the start of the announced body is sent: the answer must come without the rest.
    QTest::newRow("256 MiB body on a GET") << get + "Content-Length: 268435456\r\n\r\n" + QByteArray(1000, 'c') << 413 << true << false;
    QTest::newRow("chunked body on a GET") << get + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n" << 413 << true << false;
    QTest::newRow("two Content-Length fields") << get + "Content-Length: 0\r\nContent-Length: 0\r\n\r\n" << 400 << true << false;
    QTest::newRow("two differing Content-Length fields") << get + "Content-Length: 0\r\nContent-Length: 5\r\n\r\nhello" << 400 << true << false;
    QTest::newRow("Content-Length with chunked") << get + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" << 400 << true << false;
    QTest::newRow("chunked with Content-Length") << get + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n" << 400 << true << false;
    QTest::newRow("unknown transfer coding") << get + "Transfer-Encoding: gzip\r\n\r\n" << 400 << true << false;
    QTest::newRow("request line without target") << QByteArray("GET\r\nHost: 127.0.0.1\r\n\r\n") << 400 << true << false;
    QTest::newRow("unknown HTTP version") << QByteArray("GET / HTTP/7.1\r\nHost: 127.0.0.1\r\n\r\n") << 400 << true << false;
    QTest::newRow("bare line feeds") << QByteArray("GET / HTTP/1.1\nHost: 127.0.0.1\n\n") << 400 << true << false;
    QTest::newRow("not HTTP at all") << QByteArray("\x16\x03\x01 hello there\r\n\r\n") << 400 << true << false;

    QTest::newRow("HEAD") << "HEAD " + bookList + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" << 200 << false << true;
    QTest::newRow("HEAD of a picture") << "HEAD " + lineArt + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" << 200 << false << true;
    QTest::newRow("Connection: close") << getRequest(bookList, "Connection: close\r\n") << 200 << true << false;
    QTest::newRow("HTTP/1.0") << "GET " + bookList + " HTTP/1.0\r\n\r\n" << 200 << true << false;
    QTest::newRow("websocket upgrade") << getRequest(bookList, "Connection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Key: "
                                                               "dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n")
                                       << 200 << false << false;
    QTest::newRow("POST without body") << "POST " + bookList + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n" << 405 << false << false;
}

void TestCatalogLimits::framing()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    QFETCH(bool, closes);
    QFETCH(bool, head);

    RawClient client;
    QVERIFY(client.connectTo(m_server.port()));
    client.send(request);
    const RawAnswer answer = client.read(head);
    QCOMPARE(answer.status, status);
    if (head) {
        QVERIFY(answer.headers.value("content-length").toLongLong() > 0);
    } else {
        QCOMPARE(answer.body.size(), answer.headers.value("content-length").toLongLong());
        QVERIFY(answer.body.startsWith('{') || answer.headers.value("content-type") == "image/png");
    }

    if (closes) {
        QVERIFY(client.closedByServer());
        QCOMPARE(client.leftover(), QByteArray());
    } else {
        // The next answer on the same connection reads whole: nothing was left over or added.
        client.send(getRequest(bookList));
        const RawAnswer next = client.read();
        QCOMPARE(next.status, 200);
        QVERIFY(isJsonObject(next.body));
        QCOMPARE(client.leftover(), QByteArray());
    }

    // Whatever one client did, the next is served.
    RawClient other;
    QVERIFY(other.connectTo(m_server.port()));
    other.send(getRequest(bookList));
    QCOMPARE(other.read().status, 200);
}

void TestCatalogLimits::timeouts_data()
{
    QTest::addColumn<QStringList>("limits");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("answered");

    const QStringList quick = {"--request-timeout", "1", "--idle-timeout", "1", "--connection-timeout", "60"};
    const QStringList patientButShortLived = {"--request-timeout", "60", "--idle-timeout", "60", "--connection-timeout", "1"};
    QTest::newRow("silent after the handshake") << quick << QByteArray() << false;
    QTest::newRow("half-sent request") << quick << QByteArray("GET /api/v1/coloring_books HTTP/1.1\r\nHost: 127") << false;
    QTest::newRow("idle kept-alive connection") << quick << getRequest(bookList) << true;
    QTest::newRow("connection past its lifetime") << patientButShortLived << QByteArray("GET /api/v1/coloring_books HTTP/1.1\r\n") << false;
}

void TestCatalogLimits::timeouts()
{
    QFETCH(QStringList, limits);
    QFETCH(QByteArray, sent);
    QFETCH(bool, answered);

    CatalogProcess server;
    QVERIFY(server.start(limits));
    RawClient client;
    QVERIFY(client.connectTo(server.port()));
    client.send(sent);
    if (answered)
        QCOMPARE(client.read().status, 200);
    QVERIFY(client.closedByServer());
}

void TestCatalogLimits::refusesConnectionsOverTheLimit()
{
    CatalogProcess server;
    QVERIFY(server.start({"--max-connections", "2"}));
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 2; ++i) {
        held.push_back(std::make_unique<RawClient>());
        QVERIFY(held.back()->connectTo(server.port()));
    }

    RawClient refused;
    QVERIFY(refused.connectTo(server.port()));
    refused.send(getRequest(bookList));
    const RawAnswer busy = refused.read();
    QCOMPARE(busy.status, 503);
    QVERIFY(isJsonObject(busy.body));
    QVERIFY(refused.closedByServer());

    // The held connections are still served, and a place that frees up is given to the next client.
    held.front()->send(getRequest(bookList));
    QCOMPARE(held.front()->read().status, 200);
    held.back()->socket().disconnectFromHost();
    held.pop_back();
    // Each try is a connection of its own, so the answer is awaited once: a check that tried again
    // after a success would meet the place still taken by the successful try.
    QVERIFY(QTest::qWaitFor([&] {
        RawClient next;
        if (!next.connectTo(server.port()))
            return false;
        next.send(getRequest(bookList));
        return next.read().status == 200;
    }, 30000));
}

void TestCatalogLimits::clientsThatDoNotReadCostBoundedMemory()
{
    const qint64 before = m_server.residentKb();
    QVERIFY(before > 0);

    QByteArray pipelined;
    for (int i = 0; i < 1000; ++i)
        pipelined += getRequest(lineArt);
    std::vector<std::unique_ptr<RawClient>> flooders;
    for (int i = 0; i < 4; ++i) {
        flooders.push_back(std::make_unique<RawClient>());
        QVERIFY(flooders.back()->connectTo(m_server.port()));
        // The client takes no more than this from its socket: it stops reading.
        flooders.back()->socket().setReadBufferSize(16 * 1024);
        flooders.back()->send(pipelined);
    }
    // Each flooder has had answers written to it before the server is asked for more.
    const QByteArray served = m_server.log();
    QTRY_VERIFY_WITH_TIMEOUT(m_server.log().count(lineArt + " 200") >= served.count(lineArt + " 200") + 4, 30000);

    // A normal client is answered meanwhile, again and again, and the server does not grow.
    qint64 peak = 0;
    for (int i = 0; i < 5; ++i) {
        RawClient normal;
        QVERIFY(normal.connectTo(m_server.port()));
        normal.send(getRequest(bookList));
        QCOMPARE(normal.read().status, 200);
        peak = std::max(peak, m_server.residentKb());
    }
    // The program on main grew by about 126 MB a connection here.
    QVERIFY2(peak - before < 48 * 1024, qPrintable(QStringLiteral("grew from %1 kB to %2 kB").arg(before).arg(peak)));
    // Loopback buffers hold a few dozen pictures a connection; reading on would have answered all 4,000.
    const qsizetype answered = m_server.log().count(lineArt + " 200") - served.count(lineArt + " 200");
    QVERIFY2(answered < 1000, qPrintable(QString::number(answered)));
}

void TestCatalogLimits::logLinesStayShort()
{
    const qsizetype logged = m_server.log().size();
    RawClient client;
    QVERIFY(client.connectTo(m_server.port()));
    client.send(getRequest(bookList + "?q=" + QByteArray(12 * 1024, 'l')));
    QCOMPARE(client.read().status, 200);
    RawClient oversized;
    QVERIFY(oversized.connectTo(m_server.port()));
    oversized.send(getRequest(bookList + "?q=" + QByteArray(64 * 1024, 'l')));
    QCOMPARE(oversized.read().status, 431);

    QTRY_VERIFY_WITH_TIMEOUT(m_server.log().mid(logged).contains(" 431 "), 30000);
    const QList<QByteArray> lines = m_server.log().mid(logged).split('\n');
    QVERIFY(std::any_of(lines.cbegin(), lines.cend(), [](const QByteArray &line) { return line.contains("?q=lllll"); }));
    for (const QByteArray &line : lines)
        QVERIFY2(line.size() <= 300, line.left(100).constData());
}

// Plain HTTP on the TLS port: the handshake fails, which the log says in one line, and the server
// goes on serving.
void TestCatalogLimits::aFailedHandshakeIsLogged()
{
    const qsizetype logged = m_server.log().size();
    QTcpSocket plain;
    plain.connectToHost(QHostAddress::LocalHost, m_server.port());
    QVERIFY(plain.waitForConnected(30000));
    plain.write("GET / HTTP/1.1\r\nHost: localhost\r\n\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(m_server.log().mid(logged).contains("- - handshake failed: "), 30000);
    RawClient client;
    QVERIFY(client.connectTo(m_server.port()));
    client.send(getRequest(bookList));
    QCOMPARE(client.read().status, 200);
}

QTEST_GUILESS_MAIN(TestCatalogLimits)
#include "tst_catalog_limits.moc"
