#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QTest>

// What the tests that run the program as its own processes share: a home of its own (data,
// settings, cache, runtime folder) in a temporary folder, and the real tintaro-catalog to talk to.
namespace ProgramHome {

// The environment of a program run in home, English, offscreen, against the catalogue at address
// ("host:port") with the test certificate.
inline QProcessEnvironment environment(const QString &home, const QString &address)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en_US"));
    environment.insert(QStringLiteral("TINTARO_SERVER"), address);
    environment.insert(QStringLiteral("TINTARO_CA_CERTIFICATES"), QStringLiteral(TINTARO_TEST_CERT));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// Starts tintaro-catalog on a free port over the catalogue folder data; the address it serves at
// ("host:port"), or an empty text when it did not say within timeoutMs.
inline QString startCatalog(QProcess &catalog, const QString &data, int timeoutMs)
{
    catalog.start(QStringLiteral(TINTARO_CATALOG_PROGRAM),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--cert"), QStringLiteral(TINTARO_TEST_CERT),
                   QStringLiteral("--key"), QStringLiteral(TINTARO_TEST_KEY), QStringLiteral("--data"), data});
    if (!catalog.waitForStarted() || !QTest::qWaitFor([&catalog] { return catalog.canReadLine(); }, timeoutMs))
        return {};
    const QRegularExpressionMatch address =
        QRegularExpression(QStringLiteral("https://(\\S+)")).match(QString::fromUtf8(catalog.readLine()));
    return address.hasMatch() ? address.captured(1) : QString();
}

} // namespace ProgramHome
