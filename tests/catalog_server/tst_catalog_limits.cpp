#include "catalog_process.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>

#include <memory>

#include <sys/resource.h>
#include <unistd.h>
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
    void aFullServerMakesRoomFromIdleConnections();
    void oneAddressCannotTakeEveryPlace();
    void costlyKeyExchangesAreRefused_data();
    void costlyKeyExchangesAreRefused();
    void runningOutOfDescriptorsPausesAccepting();
    void variedTargetsAreNotKept();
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

// Connections that never finish a handshake hold places without being idle; a connection kept
// alive between requests is idle, and the longest idle one makes room for a newcomer.
void TestCatalogLimits::aFullServerMakesRoomFromIdleConnections()
{
    CatalogProcess server;
    QVERIFY(server.start({"--max-connections", "2", "--request-timeout", "120"}));
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < 2; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(silent.back()->waitForConnected(30000));
    }
    // Full with none idle: a newcomer is closed before a handshake is spent on it. (The server
    // may not have taken the silent ones from its queue yet at the first try.)
    QVERIFY(QTest::qWaitFor([&] {
        RawClient newcomer;
        return !newcomer.connectTo(server.port());
    }, 30000));

    const auto servedClient = [&](std::unique_ptr<RawClient> &client) {
        return QTest::qWaitFor([&] {
            client = std::make_unique<RawClient>();
            if (!client->connectTo(server.port()))
                return false;
            client->send(getRequest(bookList));
            return client->read().status == 200;
        }, 30000);
    };
    silent.pop_back();
    std::unique_ptr<RawClient> first;
    QVERIFY(servedClient(first));
    // Full again, and the first client now idle between requests: it makes room.
    std::unique_ptr<RawClient> second;
    QVERIFY(servedClient(second));
    QVERIFY(first->closedByServer());
    second->send(getRequest(bookList));
    QCOMPARE(second->read().status, 200);
}

// Hundreds of silent connections from one address hold only that address's share of places:
// the rest are closed at once, and another client is served meanwhile.
void TestCatalogLimits::oneAddressCannotTakeEveryPlace()
{
    const QHostAddress attacker(QStringLiteral("127.0.0.2"));
    // Each of the server's threads holds descriptors of its own, as many as the machine has cores.
    const int atRest = m_server.openDescriptors();
    QVERIFY(atRest > 0);
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < 520; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        QVERIFY(silent.back()->bind(attacker));
        silent.back()->connectToHost(QHostAddress::LocalHost, m_server.port());
        QVERIFY(silent.back()->waitForConnected(30000));
    }
    // Each client's connection is queued behind all of the silent ones.
    for (int i = 0; i < 3; ++i) {
        RawClient client;
        QVERIFY(client.connectFrom(QHostAddress::LocalHost, m_server.port()));
        client.send(getRequest(bookList));
        QCOMPARE(client.read().status, 200);
    }
    // The program on main held a descriptor for each of the 512 it took.
    const int descriptors = m_server.openDescriptors();
    QVERIFY2(descriptors < atRest + 64 + 16, qPrintable(QStringLiteral("%1, %2 at rest").arg(descriptors).arg(atRest)));
    RawClient overShare;
    QVERIFY(!overShare.connectFrom(attacker, m_server.port()));
}

// Key exchanges the server spends the most on are not offered: a client that offers nothing
// else is refused.
void TestCatalogLimits::costlyKeyExchangesAreRefused_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("X25519") << QStringLiteral("X25519") << true;
    QTest::newRow("P-256") << QStringLiteral("P-256") << true;
    QTest::newRow("P-384") << QStringLiteral("P-384") << true;
    QTest::newRow("ffdhe8192") << QStringLiteral("ffdhe8192") << false;
    QTest::newRow("ffdhe2048") << QStringLiteral("ffdhe2048") << false;
}

void TestCatalogLimits::costlyKeyExchangesAreRefused()
{
    QFETCH(QString, group);
    QFETCH(bool, accepted);
    // Qt offers no finite-field groups, so the handshake is OpenSSL's own client's.
    QProcess client;
    client.start(QStringLiteral("openssl"), {"s_client", "-connect", QStringLiteral("127.0.0.1:%1").arg(m_server.port()),
                                              "-tls1_3", "-groups", group, "-brief", "-CAfile", QStringLiteral(TINTARO_TEST_CERT)});
    QVERIFY(client.waitForStarted());
    client.closeWriteChannel();
    QVERIFY(client.waitForFinished(60000));
    QCOMPARE(client.exitCode() == 0, accepted);
}

// Out of descriptors, the server waits before accepting again instead of failing as fast as it
// can, and serves again once connections end.
void TestCatalogLimits::runningOutOfDescriptorsPausesAccepting()
{
#if defined(__SANITIZE_ADDRESS__)
    // The undefined-behaviour sanitizer checks an object's type by reading it through a pipe it
    // opens; in a program left without descriptors it reports every such object as broken and
    // stops it. The optimised build runs this test.
    QSKIP("the sanitizers need descriptors of their own");
#endif
    CatalogProcess server;
    QVERIFY(server.start({"--request-timeout", "120", "--max-connections-per-address", "1000"}));
    // Room for ten connections beyond what the program holds at rest.
    const int atRest = server.openDescriptors();
    QVERIFY(atRest > 0);
    const rlimit files{rlim_t(atRest + 10), rlim_t(atRest + 10)};
    QCOMPARE(::prlimit(pid_t(server.pid()), RLIMIT_NOFILE, &files, nullptr), 0);
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < 60; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(silent.back()->waitForConnected(30000));
    }
    QTRY_VERIFY_WITH_TIMEOUT(server.log().contains("- - accept failed: Too many open files"), 30000);

    // Retrying at once took 93% of a core; pausing takes next to nothing. A busy machine only
    // lowers what a spinning server gets, so the bound cannot fail a server that pauses.
    const qint64 ticksBefore = server.processorTicks();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(2000);
    const double share = double(server.processorTicks() - ticksBefore) / double(sysconf(_SC_CLK_TCK)) / (double(wall.elapsed()) / 1000.0);
    QVERIFY2(share < 0.2, qPrintable(QStringLiteral("%1 of a core while out of descriptors").arg(share)));
    QCOMPARE(server.log().count("- - accept failed"), 1);

    silent.clear();
    const bool served = QTest::qWaitFor([&] {
        RawClient client;
        if (!client.connectTo(server.port()))
            return false;
        client.send(getRequest(bookList));
        return client.read().status == 200;
    }, 60000);
    QVERIFY2(served, server.log().right(1500).constData());
}

// A client can vary a target without end (unknown paths, query items nothing reads): answers to
// those are made each time, not kept, so a flood of them leaves the server as it was.
void TestCatalogLimits::variedTargetsAreNotKept()
{
    CatalogProcess server;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The sanitizer build keeps freed memory aside for a while, which would read as growth here.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":quarantine_size_mb=4"));
    QVERIFY(server.start({}, environment));
    const QByteArray listPage = "/api/v1/coloring_images?page=1";
    const auto flood = [&](int first, int count) {
        RawClient client;
        if (!client.connectTo(server.port()))
            return false;
        // Requests go out together, as long as the client's one write can take them all.
        constexpr int batch = 200;
        for (int start = first; start < first + count; start += batch) {
            QByteArray requests;
            for (int i = start; i < start + batch; ++i)
                requests += getRequest(i % 2 ? "/api/v1/nothing/" + QByteArray::number(i) : listPage + "&v=" + QByteArray::number(i));
            client.send(requests);
            for (int i = start; i < start + batch; ++i) {
                if (client.read().status != (i % 2 ? 404 : 200))
                    return false;
            }
            // The program logs a line for each request; a pipe left full would stop it.
            QCoreApplication::processEvents();
            server.log();
        }
        return true;
    };
    QVERIFY(flood(0, 1000));
    const qint64 before = server.residentKb();
    QVERIFY(flood(1000, 20000));
    const qint64 after = server.residentKb();
    // The program on main kept every one of them, its 64 MiB of answers counted as bodies only.
    QVERIFY2(after - before < 16 * 1024, qPrintable(QStringLiteral("grew from %1 kB to %2 kB").arg(before).arg(after)));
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
