/*
 * Runs the built tintaro-catalog program as a child process and judges it from outside: by its
 * exit code, its two output streams and its answer over HTTPS. The serving test takes the address
 * from the line the program prints, requests the book list there, then looks for the matching log
 * line. The refusal test runs once for each row of its data function, and each row pairs a command
 * line with a piece of text the error output must hold. The paths of the program, certificate and
 * key come in as macros from the build.
 */
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

// The tintaro-catalog program as scripts use it: options in, one address line out.
class TestCatalogProgram : public QObject
{
    Q_OBJECT

private slots:
    void servesAtTheAddressItPrints();
    void refusesBadOptions_data();
    void refusesBadOptions();
    void explainsItsOptions();

private:
    // Rows join these after the option they are about, so a refusal comes from that option and not
    // from a missing certificate.
    static QStringList tlsOptions()
    {
        return {QStringLiteral("--cert"), QStringLiteral(TINTARO_TEST_CERT), QStringLiteral("--key"),
                QStringLiteral(TINTARO_TEST_KEY)};
    }

    // Holds a private directory and a symbolic link to it.
    QTemporaryDir m_folders;
};

void TestCatalogProgram::servesAtTheAddressItPrints()
{
    QProcess server;
    // Port 0 lets the system pick a free port, so runs side by side do not collide; the number is
    // known only from the printed line.
    server.start(QStringLiteral(TINTARO_CATALOG_PROGRAM), QStringList{QStringLiteral("--port"), QStringLiteral("0")} + tlsOptions());
    QVERIFY(server.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 60000);

    const QString line = QString::fromUtf8(server.readLine());
    // Group 1 is the whole base address and group 2 the port digits, so text around the address,
    // or a line without its newline, fails the match.
    const QRegularExpressionMatch address =
        QRegularExpression(QStringLiteral("^tintaro-catalog serving (https://127\\.0\\.0\\.1:(\\d+))\n$")).match(line);
    QVERIFY2(address.hasMatch(), qPrintable(line));
    // The printed port must be the one bound, not the 0 that was asked for.
    QVERIFY(address.captured(2).toInt() > 0);

    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(address.captured(1) + QStringLiteral("/vi/api/v1/coloring_books")));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    QVERIFY(tls.addCaCertificates(QStringLiteral(TINTARO_TEST_CERT)));
    request.setSslConfiguration(tls);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    QVERIFY(finished.wait(60000));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QVERIFY(reply->readAll().contains("\"coloring_books\""));

    // One log line per request goes to standard error; standard output stays with the address.
    QByteArray log;
    // Each read empties the pipe, so the pieces are added up in log; a line arriving in two parts
    // would otherwise never match.
    QTRY_VERIFY_WITH_TIMEOUT((log += server.readAllStandardError()).contains("GET /vi/api/v1/coloring_books 200"), 60000);
    QVERIFY(!server.canReadLine());

    server.terminate();
    QVERIFY(server.waitForFinished());
}

void TestCatalogProgram::refusesBadOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("complaint");

    const QStringList tls = tlsOptions();
    QTest::newRow("no certificate") << QStringList{QStringLiteral("--port"), QStringLiteral("0")} << "--cert";
    // 65535 is the largest TCP port, so 70000 is a number but not a port.
    QTest::newRow("port too large") << (QStringList{QStringLiteral("--port"), QStringLiteral("70000")} + tls) << "--port";
    QTest::newRow("port in words") << (QStringList{QStringLiteral("--port"), QStringLiteral("eighty")} + tls) << "--port";
    QTest::newRow("bind to a name") << (QStringList{QStringLiteral("--bind"), QStringLiteral("example")} + tls) << "--bind";
    QTest::newRow("unknown option") << (QStringList{QStringLiteral("--colour")} + tls) << "colour";
    QTest::newRow("missing key file")
        << QStringList{QStringLiteral("--cert"), QStringLiteral(TINTARO_TEST_CERT), QStringLiteral("--key"),
                       QStringLiteral("/nonexistent/key.pem")}
        << "/nonexistent/key.pem";
    QTest::newRow("data directory that is a file")
        << (QStringList{QStringLiteral("--data"), QStringLiteral(TINTARO_TEST_CERT)} + tls) << "data directory";
    // Whoever could change the link would choose the folder the server writes to.
    const QString privateFolder = m_folders.filePath(QStringLiteral("private"));
    const QString link = m_folders.filePath(QStringLiteral("link"));
    // Permissions are set after mkdir, whose result depends on the process's umask. With the
    // folder open to its owner alone, the link is what is left to object to.
    QVERIFY(QDir().mkdir(privateFolder) && QFile::setPermissions(privateFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(QFile::link(privateFolder, link));
    QTest::newRow("data directory through a symbolic link")
        << (QStringList{QStringLiteral("--data"), link} + tls) << "a symbolic link is not taken";
    // Unlike the row with the missing key file, this file exists, so the refusal has to come from
    // its content.
    QTest::newRow("certificate given as key")
        << QStringList{QStringLiteral("--cert"), QStringLiteral(TINTARO_TEST_CERT), QStringLiteral("--key"),
                       QStringLiteral(TINTARO_TEST_CERT)}
        << "private key";
}

void TestCatalogProgram::refusesBadOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, complaint);

    QProcess server;
    server.start(QStringLiteral(TINTARO_CATALOG_PROGRAM), arguments);
    // A program that took the bad option would go on serving, and this wait would fail after 60
    // seconds.
    QVERIFY(server.waitForFinished(60000));
    QCOMPARE(server.exitStatus(), QProcess::NormalExit);
    QVERIFY(server.exitCode() != 0);
    // A script that reads the address from standard output must find nothing there when the start
    // is refused.
    QCOMPARE(server.readAllStandardOutput(), QByteArray());
    const QString errors = QString::fromUtf8(server.readAllStandardError());
    QVERIFY2(errors.contains(complaint), qPrintable(errors));
}

void TestCatalogProgram::explainsItsOptions()
{
    QProcess help;
    help.start(QStringLiteral(TINTARO_CATALOG_PROGRAM), {QStringLiteral("--help")});
    QVERIFY(help.waitForFinished(60000));
    QCOMPARE(help.exitCode(), 0);
    const QString text = QString::fromUtf8(help.readAllStandardOutput());
    for (const char *option : {"--port", "--data", "--cert", "--key", "--bind", "--help"})
        QVERIFY2(text.contains(QLatin1String(option)), option);
}

QTEST_GUILESS_MAIN(TestCatalogProgram)
#include "tst_catalog_program.moc"
