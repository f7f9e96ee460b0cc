/*
 * Checks the desktop services for connectivity, preferences and opening addresses. Their calls
 * return futures, which await turns into plain values while the event loop keeps running. The
 * choice of connection type is tested on made-up interface lists through the static classify, and
 * one live check uses the machine's own interfaces. Preferences are written only inside temporary
 * folders, and the opener is given only addresses it must refuse, so no browser starts.
 */
#include "services/desktop_connectivity.h"
#include "services/desktop_preferences.h"
#include "services/desktop_url_opener.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using ConnectionType = Connectivity::ConnectionType;
using Interface = DesktopConnectivity::InterfaceState;
// Lets the interface list travel through addColumn and QFETCH, which need a declared metatype.
Q_DECLARE_METATYPE(QList<DesktopConnectivity::InterfaceState>)

namespace {
// Waits with the event loop running, because a future may depend on events delivered to this
// thread. An unfinished future ends the program, since calling result() on it would block for
// good.
template<class T>
T await(QFuture<T> future)
{
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }))
        qFatal("the future never finished");
    return future.result();
}
} // namespace

class DesktopServicesTest : public QObject
{
    Q_OBJECT

private slots:
    void interfacesDecideTheConnection_data()
    {
        QTest::addColumn<QList<Interface>>("interfaces");
        QTest::addColumn<bool>("serverIsLoopback");
        QTest::addColumn<ConnectionType>("expected");

        const Interface loopback{QNetworkInterface::Loopback, true, true, true};
        const Interface wifi{QNetworkInterface::Wifi, true, false, true};
        // This and the next interface each differ from a working one in a single flag, and either
        // is enough for None.
        const Interface ethernetDown{QNetworkInterface::Ethernet, false, false, true};
        const Interface ethernetNoAddress{QNetworkInterface::Ethernet, true, false, false};
        const Interface tunnel{QNetworkInterface::Virtual, true, false, true};

        QTest::newRow("loopback only") << QList<Interface>{loopback} << false << ConnectionType::None;
        // The same loopback interface gives None or Other depending only on whether the server is
        // on this machine.
        QTest::newRow("loopback only, local server") << QList<Interface>{loopback} << true << ConnectionType::Other;
        QTest::newRow("wifi") << QList<Interface>{loopback, wifi} << false << ConnectionType::Wifi;
        QTest::newRow("ethernet down") << QList<Interface>{loopback, ethernetDown} << false << ConnectionType::None;
        QTest::newRow("ethernet without address") << QList<Interface>{ethernetNoAddress} << false << ConnectionType::None;
        QTest::newRow("tunnel only") << QList<Interface>{loopback, tunnel} << false << ConnectionType::Vpn;
        // A local server alone is not enough: without a loopback interface there is no way to
        // reach it.
        QTest::newRow("nothing at all, local server") << QList<Interface>{} << true << ConnectionType::None;
    }

    void interfacesDecideTheConnection()
    {
        QFETCH(QList<Interface>, interfaces);
        QFETCH(bool, serverIsLoopback);
        QFETCH(ConnectionType, expected);
        QCOMPARE(DesktopConnectivity::classify(interfaces, serverIsLoopback), expected);
    }

    void aLocalServerIsAlwaysReachable()
    {
        // Whatever else this machine has, its loopback interface is up.
        DesktopConnectivity connectivity(true);
        // The exact type is left open, as a machine with wifi may report that instead of Other.
        QVERIFY(await(connectivity.checkConnectivity()) != ConnectionType::None);
    }

    void preferencesPersistAndTheLastWriteWins()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("preferences.ini"));
        {
            DesktopPreferences preferences(path);
            QVERIFY(await(preferences.load()).isEmpty());
            QFuture<bool> first = preferences.setString(QStringLiteral("language_code"), QStringLiteral("en"));
            // Issued before the first write is awaited, so both may be pending together and the
            // order of the calls must decide: "vi" stays.
            QFuture<bool> second = preferences.setString(QStringLiteral("language_code"), QStringLiteral("vi"));
            QVERIFY(await(first));
            QVERIFY(await(second));
        }
        // The first object is gone by now, so the value has to come from the file.
        DesktopPreferences reopened(path);
        const QHash<QString, QString> entries = await(reopened.load());
        QCOMPARE(entries.value(QStringLiteral("language_code")), QStringLiteral("vi"));
        QCOMPARE(entries.size(), 1);
    }

    void anUnwritablePreferenceFileReportsFalse()
    {
        QTemporaryDir directory;
        DesktopPreferences preferences(directory.filePath(QStringLiteral("missing/dir/is/a/file")));
        // A plain file takes the name where a folder is needed, so the path cannot be created.
        // This also works when the tests run as root, whom permission bits would not stop. Opening
        // it succeeds only if constructing the preferences created no folders.
        QFile blocker(directory.filePath(QStringLiteral("missing")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(await(preferences.setString(QStringLiteral("language_code"), QStringLiteral("vi"))), false);
    }

    void onlyWebAddressesAreOpened_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::newRow("a local file") << QUrl(QStringLiteral("file:///etc/passwd"));
        QTest::newRow("a command scheme") << QUrl(QStringLiteral("javascript:alert(1)"));
        QTest::newRow("not an address") << QUrl();
    }

    void onlyWebAddressesAreOpened()
    {
        QFETCH(QUrl, url);
        DesktopUrlOpener opener;
        QCOMPARE(await(opener.openUrl(url)), false);
    }
};

QTEST_MAIN(DesktopServicesTest)
#include "tst_desktop_services.moc"
