/*
 * Puts a damaged file, a folder or a blocked path where the preference file belongs, then plays
 * two program runs over it. Each run goes through startWith, which replaces the store and reloads
 * the preferences from the same path. Between the runs a language is chosen through the
 * controller, and WatchedPreferences tells when the resulting writes have finished, so that the
 * second run starts from what really reached the disk.
 */
#include "frame_fixture.h"

#include "app/data/enums/locale_enum.h"
#include "app/modules/language/controllers/language_controller.h"
#include "app/preferences/device_helper.h"
#include "app/preferences/shared_preference.h"
#include "config/translation/app_translation.h"
#include "framework/core/controller_registry.h"
#include "framework/core/translations.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/frame.h"
#include "platform/service_registry.h"
#include "services/desktop_preferences.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Its language differs from the English chosen below, so a fallback to the device can't be
// mistaken for a stored choice.
const Locale device {QStringLiteral("vi"), {}, QStringLiteral("VN")};

QByteArray noise(int size)
{
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(11);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// The preference file as other programs, crashes and full disks leave it: the device's language
// applies, a language chosen still applies for the run, and the next run is no worse.
class PreferenceFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_frame = std::make_unique<FrameFixture>();
        Locale::setDeviceOverride(device);
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void cleanup()
    {
        m_frame.reset();
        m_dir.reset();
    }

    // The fault decides what is put at the path, and content matters only for "file". choiceKept
    // is false where the path itself can't be written, so the choice lasts for the first run only.
    void aDamagedOrUnwritableFileFallsBackToTheDevice_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("choiceKept");
        QTest::newRow("noise") << "file" << noise(4096) << true;
        QTest::newRow("nothing but zeros") << "file" << QByteArray(512, '\0') << true;
        QTest::newRow("cut in the middle of a line") << "file" << QByteArray("[General]\nlanguage_co") << true;
        QTest::newRow("a language nobody offers") << "file" << QByteArray("[General]\nlanguage_code=\xff\xfe\x01zz\n") << true;
        QTest::newRow("a folder in the file's place") << "folder" << QByteArray() << false;
        QTest::newRow("a file in the folder's place") << "blocked" << QByteArray() << false;
    }

    void aDamagedOrUnwritableFileFallsBackToTheDevice()
    {
        QFETCH(QString, fault);
        QFETCH(QByteArray, content);
        QFETCH(bool, choiceKept);
        QString path = m_dir->filePath(QStringLiteral("preferences.ini"));
        if (fault == QLatin1String("file")) {
            // Leaving this block destroys the QFile, which flushes and closes it before the store
            // reads the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        } else if (fault == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else {
            // An empty file takes the name that the path needs as its parent folder, so nothing
            // can be created beneath it.
            QFile blocker(m_dir->filePath(QStringLiteral("tintaro")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            path = m_dir->filePath(QStringLiteral("tintaro/preferences.ini"));
        }

        QVERIFY(startWith(path));
        QCOMPARE(DeviceHelper::getCurrentLocale().name(), device.name());

        // The choice applies at once, whether or not it can be stored; one that cannot is logged.
        if (!choiceKept) {
            // This must come before the update that logs. The test also fails if the expected
            // message never appears.
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
                "^Error: LanguageController Instance of 'LanguageController' updateLanguageMode - error: .+")));
        }
        AppShell shell;
        shell.frame().translations().setKeys(AppTranslation::keys());
        shell.frame().controllers().lazyPut<LanguageController>();
        shell.frame().controllers().find<LanguageController>().updateLanguageMode(LocaleEnum::en.locale());
        // With no locale set, value_or gives an empty one, so the comparison fails instead of
        // reading an empty optional.
        QCOMPARE(shell.frame().translations().currentLocale().value_or(Locale()).name(), LocaleEnum::en.locale().name());
        QCOMPARE(translate(QStringLiteral("saveImageFail")), QStringLiteral("Save image failed! Please try again"));
        QCOMPARE(DeviceHelper::getCurrentLocale().name(), LocaleEnum::en.locale().name());
        // Finished doesn't mean stored: a write that failed passes here too. Without the wait, the
        // second run could read the file before the choice is in it.
        QTRY_VERIFY(m_writer->writesDone());

        // The next run: the choice when it could be stored, else the device's language again.
        QVERIFY(startWith(path));
        // For "noise" this expects English, read back from the repaired file; for "a folder in the
        // file's place" it expects the device's Vietnamese.
        QCOMPARE(DeviceHelper::getCurrentLocale().name(), (choiceKept ? LocaleEnum::en.locale() : device).name());
        // Failing to store must not remove or replace what stands in the way.
        if (fault == QLatin1String("folder"))
            QVERIFY(QFileInfo(path).isDir());
        if (fault == QLatin1String("blocked"))
            QCOMPARE(readFile(m_dir->filePath(QStringLiteral("tintaro"))), QByteArray());
    }

private:
    // Starts the preference store on path as the application does at start.
    bool startWith(const QString &path)
    {
        // Order matters: the old state is dropped and the new store registered before init loads
        // from it. The result is a bool because a QVERIFY in here would leave only this helper,
        // not the test.
        SharedPreference::reset();
        m_writer = std::make_shared<WatchedPreferences>(path);
        ServiceRegistry::instance().registerService(ServiceNames::preferences, m_writer);
        QFuture<void> ready = SharedPreference::init();
        // Waiting runs the event loop, up to the default timeout. A future that finishes without
        // the preferences being ready still counts as a failed start.
        return QTest::qWaitFor([&] { return ready.isFinished(); }) && SharedPreference::isReady();
    }

    // The real store, counting the writes it has not answered yet.
    class WatchedPreferences : public DesktopPreferences
    {
    public:
        using DesktopPreferences::DesktopPreferences;

        QFuture<bool> setString(const QString &key, const QString &value) override
        {
            QFuture<bool> written = DesktopPreferences::setString(key, value);
            // Copies of a QFuture share one state, so the copy kept here sees the write finish.
            m_writes.append(written);
            return written;
        }

        bool writesDone() const
        {
            // True when nothing has been written yet, as all_of is for an empty list.
            return std::all_of(m_writes.cbegin(), m_writes.cend(), [](const QFuture<bool> &write) { return write.isFinished(); });
        }

    private:
        QList<QFuture<bool>> m_writes;
    };

    std::unique_ptr<FrameFixture> m_frame;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared with the service registry; kept here so the test can ask about writes. Each startWith
    // replaces it, which also starts the list of writes afresh.
    std::shared_ptr<WatchedPreferences> m_writer;
};

QTEST_MAIN(PreferenceFaultsTest)
#include "tst_preference_faults.moc"
