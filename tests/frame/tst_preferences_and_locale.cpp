/*
 * Checks how stored preferences behave before, during and after their asynchronous load, and how
 * the locale, the service address and the phone-sized decision follow from their inputs. The
 * fixture's fake store holds loads and writes back until a test releases them, which makes the
 * states in between visible. Preferences, configuration and device locale are reached through
 * static calls, so each test starts with a new fixture and a fixed server address, and the
 * configuration is cleared afterwards.
 */
#include "frame_fixture.h"

#include "app/data/enums/locale_enum.h"
#include "app/preferences/device_helper.h"
#include "app/preferences/shared_preference.h"
#include "config/app_config.h"
#include "framework/widgets/app_shell.h"
#include "platform/service_registry.h"

#include <QRegularExpression>

#include <QTest>

namespace {
const QString languageCode = QStringLiteral("language_code");
}

class PreferencesAndLocaleTest : public QObject
{
    Q_OBJECT

private slots:
    // The expected addresses further down repeat this host and port, so a change here has to be
    // made there too.
    void init()
    {
        m_frame = std::make_unique<FrameFixture>();
        AppConfig config;
        config.serverAddress = QStringLiteral("catalog.example:8443");
        AppConfig::setCurrent(config);
    }

    // The current configuration is global and would otherwise outlive the test.
    void cleanup()
    {
        m_frame.reset();
        AppConfig::setCurrent({});
    }

    // The store holds "vi" from the start, yet a read before the load gives an empty string. An
    // early write is answered with false at once and never reaches the platform.
    void beforeTheStoreIsReadyNothingIsReadOrStored()
    {
        // The store is replaced before the services are registered and before init(), so that the
        // load goes to the store with the entry.
        m_frame->preferences = std::make_shared<FakePreferenceStore>(QHash<QString, QString>{{languageCode, "vi"}});
        m_frame->registerServices();
        QFuture<void> ready = SharedPreference::init();

        QCOMPARE(SharedPreference::getString(languageCode), QString());
        QFuture<bool> early = SharedPreference::setString(languageCode, QStringLiteral("en"));
        QVERIFY(early.isFinished());
        QCOMPARE(early.result(), false);
        QCOMPARE(m_frame->preferences->pendingWrites(), 0);

        // The load may be requested only once the event loop runs, so the test waits for the
        // request before releasing it.
        QTRY_VERIFY(m_frame->preferences->loadRequested());
        m_frame->preferences->releaseLoad();
        QTRY_VERIFY(ready.isFinished());
        // The stored value, not the "en" of the refused early write.
        QCOMPARE(SharedPreference::getString(languageCode), QStringLiteral("vi"));
    }

    // A write changes the value that is read before the platform has answered. The future stays
    // open until the platform's outcome is known and then carries it as its result.
    void aWriteIsSeenAtOnceAndReportsThePlatformOutcome()
    {
        QFuture<void> ready = SharedPreference::init();
        QTRY_VERIFY(m_frame->preferences->loadRequested());
        m_frame->preferences->releaseLoad();
        QTRY_VERIFY(ready.isFinished());

        QFuture<bool> written = SharedPreference::setString(languageCode, QStringLiteral("vi"));
        QCOMPARE(SharedPreference::getString(languageCode), QStringLiteral("vi"));
        QVERIFY(!written.isFinished());
        m_frame->preferences->releaseWrite(true);
        QTRY_VERIFY(written.isFinished());
        QCOMPARE(written.result(), true);

        // A refusal by the platform comes back as false, not as an exception, which result() would
        // throw.
        QFuture<bool> refused = SharedPreference::setString(languageCode, QStringLiteral("en"));
        m_frame->preferences->releaseWrite(false);
        QTRY_VERIFY(refused.isFinished());
        QCOMPARE(refused.result(), false);
    }

    // Without the preferences service init() still finishes, so nobody waiting on it hangs, but
    // the store counts as not ready and writes give false.
    void aStoreThatCannotBePreparedStaysUnprepared()
    {
        ServiceRegistry::instance().unregisterService(ServiceNames::preferences);
        // Has to be announced before init() logs it. QTest also fails the test if the announced
        // message does not come.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Unhandled error: SharedPreference.init - "));
        QFuture<void> ready = SharedPreference::init();
        QTRY_VERIFY(ready.isFinished());
        QVERIFY(!SharedPreference::isReady());
        // result() blocks on an unfinished future, so this line relies on the refusal being
        // immediate.
        QCOMPARE(SharedPreference::setString(languageCode, QStringLiteral("vi")).result(), false);
    }

    void currentLocaleFollowsTheStoredLanguage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("vi") << "vi" << "vi_VN";
        QTest::newRow("en") << "en" << "en_US";
        QTest::newRow("another language") << "fr" << "en_GB";
        QTest::newRow("nothing stored") << "" << "en_GB";
    }

    // The device locale is set to en_GB, which differs from the en_US that a stored "en" gives. A
    // fall back to the device can thus be told from a match.
    void currentLocaleFollowsTheStoredLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        Locale::setDeviceOverride({QStringLiteral("en"), {}, QStringLiteral("GB")});
        QHash<QString, QString> entries;
        // An empty column stands for no entry at all, not for an entry with empty text.
        if (!stored.isEmpty())
            entries.insert(languageCode, stored);
        QVERIFY(m_frame->prepareStore(entries));
        QCOMPARE(DeviceHelper::getCurrentLocale().name(), expected);
    }

    // Among these rows only "vi" together with "VN" gets the extra path segment vi/. "vi" without
    // a country gets the common address, so the language alone does not decide.
    void baseAddressFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("expected");
        QTest::newRow("vi_VN") << "vi" << "VN" << "https://catalog.example:8443/vi/api/v1/";
        QTest::newRow("en_US") << "en" << "US" << "https://catalog.example:8443/api/v1/";
        QTest::newRow("en_GB") << "en" << "GB" << "https://catalog.example:8443/api/v1/";
        QTest::newRow("vi without a country") << "vi" << "" << "https://catalog.example:8443/api/v1/";
        QTest::newRow("fr_FR") << "fr" << "FR" << "https://catalog.example:8443/api/v1/";
    }

    void baseAddressFollowsTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, country);
        QFETCH(QString, expected);
        QCOMPARE(LocaleEnum::getBaseUrlLocalization({language, {}, country}), expected);
    }

    void localeEnumTextForms()
    {
        QCOMPARE(LocaleEnum::en.toString(), QStringLiteral("LocaleEnum.en"));
        QCOMPARE(LocaleEnum::vi.toString(), QStringLiteral("LocaleEnum.vi"));
        QCOMPARE(LocaleEnum::commonBaseUrl(), QStringLiteral("https://catalog.example:8443/api/v1/"));
    }

    // The shorter side decides, and the bound of 600 is exclusive: 599.5 x 900 counts as mobile,
    // 1024 x 600 does not. The size must not be rounded to whole pixels first, as 599.5 would
    // become 600.
    void phoneSizedScreens_data()
    {
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<bool>("mobile");
        QTest::newRow("shorter side 599.5") << QSizeF(599.5, 900) << true;
        QTest::newRow("shorter side 600") << QSizeF(1024, 600) << false;
        QTest::newRow("portrait phone") << QSizeF(390, 844) << true;
        QTest::newRow("desktop") << QSizeF(1280, 800) << false;
    }

    void phoneSizedScreens()
    {
        QFETCH(QSizeF, area);
        QFETCH(bool, mobile);
        QCOMPARE(DeviceHelper::isMobile(area), mobile);
    }

    // The same rule applied to the window's size at the time of the call: 599 x 900 is mobile, and
    // after the resize to 900 x 600 the shorter side is 600 and it is not.
    void theShownWindowDecidesIsMobile()
    {
        m_frame->shell().resize(599, 900);
        QVERIFY(DeviceHelper::isMobile(m_frame->shell()));
        m_frame->shell().resize(900, 600);
        QVERIFY(!DeviceHelper::isMobile(m_frame->shell()));
    }

private:
    std::unique_ptr<FrameFixture> m_frame;
};

QTEST_MAIN(PreferencesAndLocaleTest)
#include "tst_preferences_and_locale.moc"
