/*
 * Runs the catalogue server as a separate process and checks from outside what it accepts and what
 * it refuses. Tests that need it serving start a CatalogProcess and talk to its port through
 * RawClient; tests that expect a refusal use a plain QProcess and look at the exit code, standard
 * output and standard error. A function ending in _data supplies rows, and the test of the same
 * name runs once for each. Most tests start a process of their own, because they change its
 * directory, environment or life; the cipher suite test shares m_server between its rows.
 */
#include "catalog_process.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSslCipher>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>

namespace {

const QByteArray lineArt = QByteArrayLiteral("/static/pictures/1001/line-art.png");
const QByteArray preview = QByteArrayLiteral("/static/pictures/1001/preview.png");

// The buffer writes straight into the returned array, so no file is involved and the same bytes
// can later be compared with an answer or a file.
QByteArray solidPng(const QColor &colour)
{
    QImage image(1080, 1350, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The mask drops the file type and keeps the permission, set-id and sticky bits: 040700 for a
// directory becomes 0700. A path that cannot be examined gives 0, which fails a comparison with
// 0700.
mode_t modeOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

} // namespace

// What the program takes from the disk and the command line before and while it serves: a data
// directory nobody else controls, pictures that are its own, and TLS settings that can work.
class TestCatalogTrust : public QObject
{
    Q_OBJECT

private slots:
    void createsAPrivateDataDirectory();
    void refusesADataDirectoryOthersMayWrite_data();
    void refusesADataDirectoryOthersMayWrite();
    void symbolicLinksInTheDataDirectoryAreNotFollowed_data();
    void symbolicLinksInTheDataDirectoryAreNotFollowed();
    void removesItsTemporaryDirectoryWhenStopped_data();
    void removesItsTemporaryDirectoryWhenStopped();
    void refusesUnusableCredentialsBeforeServing_data();
    void refusesUnusableCredentialsBeforeServing();
    void offersOnlyForwardSecretAeadSuites_data();
    void offersOnlyForwardSecretAeadSuites();

private:
    CatalogProcess m_server; // started by the first test that needs one that keeps running
};

void TestCatalogTrust::createsAPrivateDataDirectory()
{
    QTemporaryDir root;
    // Neither level exists yet in the fresh temporary directory, so the server has to create both.
    const QString data = root.filePath(QStringLiteral("state/catalog"));
    CatalogProcess server;
    QVERIFY(server.start({"--data", data}));
    QCOMPARE(modeOf(data), mode_t(0700));
    RawClient client;
    QVERIFY(client.connectTo(server.port()));
    client.send(getRequest(lineArt));
    QCOMPARE(client.read().status, 200);
    // The cached file may appear after the answer has been sent, hence the polling. Once it
    // exists, r1 exists too and its mode can be read.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(data + "/r1/line-art-1001.png"), 30000);
    QCOMPARE(modeOf(data + "/r1"), mode_t(0700));
}

void TestCatalogTrust::refusesADataDirectoryOthersMayWrite_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("everyone may write") << 0777;
    QTest::newRow("the group may write") << 0770;
    // The sticky bit stops users deleting each other's files but still lets anyone create new
    // ones, so this mode has to be refused as well.
    QTest::newRow("sticky but shared, like /tmp") << 01777;
}

void TestCatalogTrust::refusesADataDirectoryOthersMayWrite()
{
    QFETCH(int, mode);
    QTemporaryDir data;
    // QTemporaryDir makes a directory for its owner alone, so the mode is widened here. Unlike a
    // mode given at creation, chmod is not narrowed by the umask.
    QVERIFY(::chmod(QFile::encodeName(data.path()).constData(), mode_t(mode)) == 0);

    QProcess server;
    server.start(CatalogProcess::program(), CatalogProcess::tlsArguments() + QStringList{"--data", data.path()});
    // A server that accepted the directory would keep running, and the wait would then time out
    // and fail the test.
    QVERIFY(server.waitForFinished(30000));
    QCOMPARE(server.exitCode(), 1);
    QCOMPARE(server.readAllStandardOutput(), QByteArray());
    QVERIFY(server.readAllStandardError().contains("written by other users"));
}

void TestCatalogTrust::symbolicLinksInTheDataDirectoryAreNotFollowed_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QString>("cachedName");
    QTest::addColumn<bool>("dangling");

    // The first row checks reading through a link, the second writing through one. Each cachedName
    // is the name in r1 that belongs to the picture requested by target.
    QTest::newRow("link to a file as cached line art") << lineArt << "line-art-1001.png" << false;
    QTest::newRow("dangling link as cached preview") << preview << "preview-1001.png" << true;
}

void TestCatalogTrust::symbolicLinksInTheDataDirectoryAreNotFollowed()
{
    QFETCH(QByteArray, target);
    QFETCH(QString, cachedName);
    QFETCH(bool, dangling);

    // A file outside the data directory that must neither be served nor written: a picture, so
    // serving it would look right to any client.
    QTemporaryDir outside;
    const QString secret = outside.filePath(QStringLiteral("secret.png"));
    const QByteArray secretBytes = solidPng(Qt::red);
    // The inner scope closes the file, so its bytes are on disk before the server starts. In the
    // dangling row the file is never made.
    if (!dangling) {
        QFile file(secret);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(secretBytes);
    }
    QTemporaryDir data;
    QVERIFY(::chmod(QFile::encodeName(data.path()).constData(), 0700) == 0);
    QVERIFY(QDir(data.path()).mkdir(QStringLiteral("r1")));
    const QString link = data.filePath(QStringLiteral("r1/") + cachedName);
    // The link is planted before the server starts. Creating it succeeds even when secret does not
    // exist, which the dangling row relies on.
    QVERIFY(QFile::link(secret, link));

    CatalogProcess server;
    QVERIFY(server.start({"--data", data.path()}));
    RawClient client;
    QVERIFY(client.connectTo(server.port()));
    client.send(getRequest(target));
    const RawAnswer answer = client.read();
    QCOMPARE(answer.status, 200);
    QVERIFY(answer.body != secretBytes);
    // A status of 200 with different bytes is not enough: the body must still decode as a PNG.
    QVERIFY(!QImage::fromData(answer.body, "PNG").isNull());

    if (dangling) {
        // Writing through the dangling link would have created this file.
        QVERIFY(!QFile::exists(secret));
    } else {
        QFile file(secret);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), secretBytes);
    }
}

void TestCatalogTrust::removesItsTemporaryDirectoryWhenStopped_data()
{
    QTest::addColumn<int>("stopSignal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestCatalogTrust::removesItsTemporaryDirectoryWhenStopped()
{
    QFETCH(int, stopSignal);
    QTemporaryDir temporary;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The server's temporary files land in a directory that is otherwise empty, so counting its
    // entries shows what the server made and left.
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());

    CatalogProcess server;
    QVERIFY(server.start({}, environment));
    RawClient client;
    QVERIFY(client.connectTo(server.port()));
    client.send(getRequest(lineArt));
    QCOMPARE(client.read().status, 200);
    // Without this check, the empty listing at the end would also pass if no directory had ever
    // been made.
    QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);

    QVERIFY(::kill(pid_t(server.pid()), stopSignal) == 0);
    QVERIFY(server.process().waitForFinished(30000));
    // A process ended by a signal it does not handle is reported as CrashExit, so this shows that
    // the server caught the signal and left by itself.
    QCOMPARE(server.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(server.process().exitCode(), 0);
    QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestCatalogTrust::refusesUnusableCredentialsBeforeServing_data()
{
    QTest::addColumn<QString>("certificate");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("complaint");

    QTest::newRow("key of another certificate") << TINTARO_TEST_CERT << TINTARO_TEST_WRONG_HOST_KEY << "does not match";
    // Reading a device like this to its end would never finish, so the file's type has to be
    // checked first.
    QTest::newRow("endless certificate") << "/dev/zero" << TINTARO_TEST_KEY << "not a regular file";
    QTest::newRow("endless key") << TINTARO_TEST_CERT << "/dev/urandom" << "not a regular file";
    QTest::newRow("directory as certificate") << QDir::tempPath() << TINTARO_TEST_KEY << "not a regular file";
}

void TestCatalogTrust::refusesUnusableCredentialsBeforeServing()
{
    QFETCH(QString, certificate);
    QFETCH(QString, key);
    QFETCH(QString, complaint);

    QProcess server;
    server.start(CatalogProcess::program(), {"--port", "0", "--cert", certificate, "--key", key});
    QVERIFY(server.waitForFinished(30000));
    QCOMPARE(server.exitCode(), 1);
    QCOMPARE(server.readAllStandardOutput(), QByteArray());
    const QByteArray errors = server.readAllStandardError();
    QVERIFY2(errors.contains(complaint.toUtf8()), errors.constData());
}

void TestCatalogTrust::offersOnlyForwardSecretAeadSuites_data()
{
    QTest::addColumn<QString>("cipher");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<bool>("accepted");

    // The first two suites lack an ephemeral key exchange and the next two use CBC. The two ECDHE
    // suites with GCM or ChaCha20 meet both conditions. The TLS 1.3 row names no suite and fixes
    // only the protocol.
    QTest::newRow("static RSA with CBC and SHA-1") << "AES128-SHA" << int(QSsl::TlsV1_2) << false;
    QTest::newRow("static RSA with GCM") << "AES128-GCM-SHA256" << int(QSsl::TlsV1_2) << false;
    QTest::newRow("ECDHE with CBC and SHA-1") << "ECDHE-RSA-AES128-SHA" << int(QSsl::TlsV1_2) << false;
    QTest::newRow("ECDHE with CBC and SHA-256") << "ECDHE-RSA-AES128-SHA256" << int(QSsl::TlsV1_2) << false;
    QTest::newRow("ECDHE with GCM") << "ECDHE-RSA-AES128-GCM-SHA256" << int(QSsl::TlsV1_2) << true;
    QTest::newRow("ECDHE with ChaCha20") << "ECDHE-RSA-CHACHA20-POLY1305" << int(QSsl::TlsV1_2) << true;
    QTest::newRow("TLS 1.3") << QString() << int(QSsl::TlsV1_3) << true;
}

void TestCatalogTrust::offersOnlyForwardSecretAeadSuites()
{
    QFETCH(QString, cipher);
    QFETCH(int, protocol);
    QFETCH(bool, accepted);

    // Port 0 means not started yet, so the first row starts the server and later rows reuse it.
    if (m_server.port() == 0)
        QVERIFY(m_server.start());
    QList<QSslCipher> ciphers;
    if (!cipher.isEmpty()) {
        const QSslCipher chosen(cipher);
        // If the client lacked the suite, a refused row would pass without the server having
        // decided anything.
        QVERIFY2(!chosen.isNull(), "the client's TLS library must still offer the suite");
        ciphers = {chosen};
    }
    RawClient client;
    // For rows with accepted false, the test passes only if the connection fails.
    QCOMPARE(client.connectTo(m_server.port(), ciphers, QSsl::SslProtocol(protocol)), accepted);
    if (accepted) {
        client.send(getRequest("/api/v1/coloring_books"));
        QCOMPARE(client.read().status, 200);
    }
}

QTEST_GUILESS_MAIN(TestCatalogTrust)
#include "tst_catalog_trust.moc"
