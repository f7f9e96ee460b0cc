#include "main_window.h"

#include "app/helper/shared_preference.h"
#include "app/modules/home/views/home_view.h"
#include "app/modules/home/views/widgets/tab_strip.h"
#include "framework/app_icon.h"
#include "framework/controller_registry.h"
#include "framework/locale.h"
#include "framework/navigator.h"
#include "platform/service_registry.h"
#include "platform/sqlite.h"
#include "services/desktop_preferences.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>

class MainWindowTest : public QObject
{
    Q_OBJECT

private:
    static void storeLanguage(const QString &language)
    {
        QDir().mkpath(QFileInfo(DesktopPreferences::defaultFilePath()).absolutePath());
        QSettings stored(DesktopPreferences::defaultFilePath(), QSettings::IniFormat);
        stored.setValue(QStringLiteral("language_code"), language);
    }

    // The title a desktop shows for window: X11 and Wayland append " — " and the application's
    // display name unless the title already ends with it.
    static QString shownTitle(const QWindow &window)
    {
        const QString displayName = QGuiApplication::applicationDisplayName();
        if (window.title().endsWith(displayName))
            return window.title();
        return window.title() + QStringLiteral(" — ") + displayName;
    }

private slots:
    void initTestCase()
    {
        QApplication::setApplicationName(QStringLiteral("tintaro"));
        QStandardPaths::setTestModeEnabled(true);
        Locale::setDeviceOverride({QStringLiteral("en"), {}, QStringLiteral("US")});
    }

    void init()
    {
        QFile::remove(DesktopPreferences::defaultFilePath());
        SharedPreference::reset();
    }

    void cleanup()
    {
        Navigator::instance().reset();
        ControllerRegistry::instance().clear();
        ServiceRegistry::instance().clear();
    }

    void theWindowOpensHomeInEnglishAndRegistersEveryService()
    {
        MainWindow window;
        window.show();
        QCOMPARE(window.size(), QSize(480, 860));
        QCOMPARE(window.windowTitle(), QStringLiteral("Tintaro"));
        QTRY_COMPARE(Navigator::instance().currentRoute(), QStringLiteral("/home"));
        auto *home = qobject_cast<HomeView *>(Navigator::instance().currentPage());
        QVERIFY(home);
        QCOMPARE(home->tabStrip()->labels(), QStringList({"Newest", "Popular", "Book", "Draft"}));

        for (const QString &name : {ServiceNames::connectivity, ServiceNames::packageInfo, ServiceNames::paths, ServiceNames::preferences,
                                    ServiceNames::sqlite, ServiceNames::urlOpener, ServiceNames::gallery})
            QVERIFY2(ServiceRegistry::instance().find(name), qPrintable(name));
        QVERIFY(Services::sqlite().defaultDatabaseDirectory().endsWith(QStringLiteral("/databases")));
    }

    void aStoredLanguageComesBackAfterARestart()
    {
        {
            QDir().mkpath(QFileInfo(DesktopPreferences::defaultFilePath()).absolutePath());
            QSettings stored(DesktopPreferences::defaultFilePath(), QSettings::IniFormat);
            stored.setValue(QStringLiteral("language_code"), QStringLiteral("vi"));
        }
        MainWindow window;
        window.show();
        QTRY_COMPARE(Navigator::instance().currentRoute(), QStringLiteral("/home"));
        auto *home = qobject_cast<HomeView *>(Navigator::instance().currentPage());
        QTRY_COMPARE(home->tabStrip()->labels(), QStringList({QStringLiteral("Mới nhất"), QStringLiteral("Phổ biến"), QStringLiteral("Sách"), QStringLiteral("Bản lưu")}));
        QCOMPARE(window.windowTitle(), QStringLiteral("Tintaro - Tranh tô màu"));
    }

    void theShownTitleIsTheTranslatedTitleAlone_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("en") << "en" << "Tintaro";
        QTest::newRow("vi") << "vi" << "Tintaro - Tranh tô màu";
    }

    void theShownTitleIsTheTranslatedTitleAlone()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        // As the program starts: the display name is set before the window opens.
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Tintaro"));
        storeLanguage(language);
        MainWindow window;
        window.show();
        QTRY_COMPARE(window.windowHandle()->title(), title);
        QCOMPARE(shownTitle(*window.windowHandle()), title);
    }

    void theWindowShowsTheApplicationIconAtEverySize()
    {
        MainWindow window;
        window.show();
        const QIcon icon = window.windowHandle()->icon();
        QVERIFY(!icon.isNull());
        const QList<QSize> sizes = icon.availableSizes();
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        // The same drawing as the about box shows.
        QCOMPARE(icon.pixmap(QSize(64, 64)).toImage(), AppIcon::icon().pixmap(QSize(64, 64)).toImage());
    }

    void closingTheLastWindowEndsTheProgram()
    {
        auto *window = new MainWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QTRY_COMPARE(Navigator::instance().currentRoute(), QStringLiteral("/home"));
        QTimer::singleShot(0, window, &QWidget::close);
        // Only a program that ends by itself returns 0 here; the guard turns a hang into a failure.
        QTimer guard;
        guard.callOnTimeout([] { QCoreApplication::exit(99); });
        guard.start(10000);
        QCOMPARE(QApplication::exec(), 0);
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
