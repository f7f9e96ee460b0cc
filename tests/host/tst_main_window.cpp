/*
 * Runs the real MainWindow in the test process and observes it through its navigator, dialog layer
 * and native window. A window draws on state that outlives it: the service registry, the
 * preferences file, the placement file and SharedPreference. So init clears what is stored before
 * each test, and cleanup empties the registry after it. Within a test, destroying a window and
 * calling endRun stands for quitting the program, and the next MainWindow for starting it again.
 * Startup and window system changes finish later than the calls that ask for them, hence the
 * retrying checks.
 */
#include "main_window.h"
#include "window_placement.h"

#include "app/modules/home/views/home_view.h"
#include "app/modules/home/views/widgets/tab_strip.h"
#include "app/modules/paint/leave_dialog.h"
#include "app/modules/paint/paint_widget.h"
#include "app/preferences/shared_preference.h"
#include "framework/core/app_icon.h"
#include "framework/core/locale.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/dialog_layer.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"
#include "framework/widgets/picture_view.h"

#include <scribbo.h>
#include "platform/service_registry.h"
#include "platform/sqlite.h"
#include "services/desktop_preferences.h"

#include <QApplication>
#include <QScreen>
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
    // What ending a run leaves once its window has gone with its screens and controllers: no
    // services, as at the next start.
    static void endRun()
    {
        ServiceRegistry::instance().clear();
    }

    static Navigator &navigatorOf(const MainWindow &window)
    {
        return window.shell()->frame().navigator();
    }

    // Being exposed is not enough, since the first page opens separately; tests that go on to move
    // or close the window wait for the home route as well.
    static bool shown(MainWindow &window)
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window) && QTest::qWaitFor([&window] { return navigatorOf(window).currentRoute() == QLatin1String("/home"); });
    }

    // Must run before the window is made. The folder may not exist yet, and the local QSettings
    // writes its value to disk when it is destroyed on return.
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
        // With "Tintaro" as display name, the title "Tintaro" comes back unchanged, but "Tintaro -
        // Tranh tô màu" does not end with it and comes back as "Tintaro - Tranh tô màu — Tintaro".
        const QString displayName = QGuiApplication::applicationDisplayName();
        if (window.title().endsWith(displayName))
            return window.title();
        return window.title() + QStringLiteral(" — ") + displayName;
    }

private slots:
    void initTestCase()
    {
        // QStandardPaths builds application folders from this name, so it is set before any path
        // is asked for. Test mode then moves those folders away from the user's own.
        QApplication::setApplicationName(QStringLiteral("tintaro"));
        QStandardPaths::setTestModeEnabled(true);
        // Fixes the device language, so that the English labels expected without a stored language
        // do not depend on the machine.
        Locale::setDeviceOverride({QStringLiteral("en"), {}, QStringLiteral("US")});
    }

    void init()
    {
        // A file left by an earlier test or run would bring its language or window position into
        // this one. Removing a file that is not there does no harm.
        QFile::remove(DesktopPreferences::defaultFilePath());
        QFile::remove(WindowPlacement::defaultFilePath());
        SharedPreference::reset();
    }

    void cleanup()
    {
        // Runs after the test function has returned, so windows held as local variables are
        // destroyed before their services go.
        endRun();
    }

    void theWindowOpensHomeInEnglishAndRegistersEveryService()
    {
        MainWindow window;
        window.show();
        // A phone's portrait, as far as the screen holds it with the window's frame.
        const QSize frame = window.frameGeometry().size() - window.size();
        // boundedTo takes the smaller value in each direction. With 1280x800 available and a frame
        // adding 2x30, the limit is 1278x770 and the window opens at 480x770.
        QCOMPARE(window.size(), QSize(480, 860).boundedTo(window.screen()->availableGeometry().size() - frame));
        QVERIFY(window.screen()->availableGeometry().contains(window.frameGeometry()));
        QCOMPARE(window.windowTitle(), QStringLiteral("Tintaro"));
        QTRY_COMPARE(navigatorOf(window).currentRoute(), QStringLiteral("/home"));
        auto *home = qobject_cast<HomeView *>(navigatorOf(window).currentPage());
        QVERIFY(home);
        QCOMPARE(home->tabStrip()->labels(), QStringList({"Newest", "Popular", "Book", "Draft"}));

        // The registry is emptied after each test, so whatever is found here was registered by
        // this window.
        for (const QString &name : {ServiceNames::connectivity, ServiceNames::packageInfo, ServiceNames::paths, ServiceNames::preferences,
                                    ServiceNames::sqlite, ServiceNames::urlOpener, ServiceNames::gallery})
            QVERIFY2(ServiceRegistry::instance().find(name), qPrintable(name));
        QVERIFY(Services::sqlite().defaultDatabaseDirectory().endsWith(QStringLiteral("/databases")));
    }

    void aStoredLanguageComesBackAfterARestart()
    {
        {
            // The block ends before the window is made, which destroys the QSettings and so puts
            // the language on disk in time to be read.
            QDir().mkpath(QFileInfo(DesktopPreferences::defaultFilePath()).absolutePath());
            QSettings stored(DesktopPreferences::defaultFilePath(), QSettings::IniFormat);
            stored.setValue(QStringLiteral("language_code"), QStringLiteral("vi"));
        }
        MainWindow window;
        window.show();
        QTRY_COMPARE(navigatorOf(window).currentRoute(), QStringLiteral("/home"));
        auto *home = qobject_cast<HomeView *>(navigatorOf(window).currentPage());
        // Retried because the labels may change to the stored language only after the home page is
        // already showing.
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

    // Since the display name starts as "Tintaro", the Vietnamese row passes only if opening the
    // window also changes the display name; otherwise shownTitle would append it.
    void theShownTitleIsTheTranslatedTitleAlone()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        // As the program starts: the display name is set before the window opens.
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Tintaro"));
        storeLanguage(language);
        MainWindow window;
        window.show();
        // The native window is what the desktop reads its title from, and it exists only once the
        // window has been shown.
        QTRY_COMPARE(window.windowHandle()->title(), title);
        QCOMPARE(shownTitle(*window.windowHandle()), title);
    }

    void theWindowShowsTheApplicationIconAtEverySize()
    {
        MainWindow window;
        window.show();
        const QIcon icon = window.windowHandle()->icon();
        QVERIFY(!icon.isNull());
        // Asks for the sizes the icon really holds; requesting a pixmap would not reveal a missing
        // size, because QIcon can scale another one.
        const QList<QSize> sizes = icon.availableSizes();
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        // The same drawing as the about box shows.
        QCOMPARE(icon.pixmap(QSize(64, 64)).toImage(), AppIcon::icon().pixmap(QSize(64, 64)).toImage());
    }

    // Size and position, and maximised, come back at the next start; a window bigger than the
    // screen is now, or off it, is brought within it.
    void theWindowComesBackWhereItWas()
    {
        // Differs from the 480x860 a first start asks for, so a match cannot come from the default
        // size.
        const QRect placed(40, 50, 560, 500);
        {
            MainWindow first;
            QVERIFY(shown(first));
            first.setGeometry(placed);
            QTRY_COMPARE(first.geometry(), placed);
            first.close();
        }
        // Called after the block has destroyed the window, so that its screens and controllers do
        // not lose their services while still alive.
        endRun();
        {
            MainWindow second;
            QVERIFY(shown(second));
            QCOMPARE(second.geometry(), placed);
            second.showMaximized();
            QTRY_VERIFY(second.isMaximized());
            second.close();
        }
        endRun();
        {
            MainWindow third;
            QVERIFY(shown(third));
            QVERIFY(third.isMaximized());
            // The third window starts maximised from the previous run; it has to return to normal
            // so that the next start restores a size and position instead.
            third.showNormal();
            QTRY_VERIFY(!third.isMaximized());
            const QRect screen = third.screen()->availableGeometry();
            // On a 1920x1080 screen at the origin, right() is 1919 and bottom() 1079, so the
            // window is sent to 2319,1379 at 3840x2160: outside the screen and twice its size. The
            // outcome is not compared, as the window system may adjust the request; what counts is
            // where the fourth window opens.
            third.setGeometry(QRect(screen.right() + 400, screen.bottom() + 300, screen.width() * 2, screen.height() * 2));
            third.close();
        }
        endRun();
        MainWindow fourth;
        QVERIFY(shown(fourth));
        // Tests the frame and not just the contents, so that the title bar is within reach too.
        QVERIFY2(fourth.screen()->availableGeometry().contains(fourth.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6").arg(fourth.x()).arg(fourth.y()).arg(fourth.width()).arg(fourth.height())
                                    .arg(fourth.screen()->availableGeometry().width()).arg(fourth.screen()->availableGeometry().height())));
    }

    // Ctrl+Q closes the window as its close button does: at once on the home screen, and after
    // asking when a painting has unsaved strokes. F11 turns full screen on and off.
    void ctrlQClosesAndF11TurnsFullScreen()
    {
        MainWindow window;
        QVERIFY(shown(window));
        window.activateWindow();
        // Shortcuts act only in the active window, so keys sent earlier could be lost.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F11);
        QTRY_VERIFY(window.isFullScreen());
        QTest::keyClick(&window, Qt::Key_F11);
        QTRY_VERIFY(!window.isFullScreen());

        QImage lineArt(400, 500, QImage::Format_ARGB32_Premultiplied);
        lineArt.fill(Qt::transparent);
        // A blank picture made in memory opens the paint page without a catalog. The builder
        // captures it by value, so it stays valid whenever the page is built. The route is given
        // without a slash but read back with one.
        navigatorOf(window).to(QStringLiteral("PaintWidget"), [lineArt](Frame &in) { return new PaintWidget(in, PictureView::fromImage(lineArt), 7); });
        QTRY_COMPARE(navigatorOf(window).currentRoute(), QStringLiteral("/PaintWidget"));
        auto *paint = qobject_cast<PaintWidget *>(navigatorOf(window).currentPage());
        // The canvas may not exist as soon as the page does, and the stroke below should be added
        // only once it is there.
        QTRY_VERIFY(paint->canvas());
        // Adding a two-point stroke through the controller stands in for drawing with the mouse,
        // and is enough to count as unsaved work.
        paint->controller().addDrawables({std::make_shared<scribbo::FreeStyleDrawable>(
                scribbo::PointList({QPointF(10, 10), QPointF(200, 200)}), 0xFFF44336, 8.0)});
        QVERIFY(paint->hasUnsavedWork());
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
        // There is no top dialog until the question appears, so top() is tested before its content
        // is read.
        QTRY_VERIFY(window.shell()->dialogLayer()->top() && qobject_cast<LeaveDialog *>(window.shell()->dialogLayer()->top()->content()));
        QVERIFY(window.isVisible());
        // Going back with the dialog open dismisses only the dialog; the painting remains, still
        // unsaved.
        navigatorOf(window).back();
        QTRY_VERIFY(!window.shell()->dialogLayer()->isOpen());

        // Replaces all the pages, painting included, so the second Ctrl+Q finds nothing unsaved to
        // ask about.
        navigatorOf(window).offAllNamed(QStringLiteral("/home"));
        QTRY_COMPARE(navigatorOf(window).currentRoute(), QStringLiteral("/home"));
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!window.isVisible());
    }

    void closingTheLastWindowEndsTheProgram()
    {
        // Allocated with new because WA_DeleteOnClose makes the window delete itself, which a
        // local variable must not do.
        auto *window = new MainWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QTRY_COMPARE(navigatorOf(*window).currentRoute(), QStringLiteral("/home"));
        // The timer fires only once exec is running. Closing the window beforehand would ask to
        // quit a loop that has not started, and exec would then wait for the guard.
        QTimer::singleShot(0, window, &QWidget::close);
        // Only a program that ends by itself returns 0 here; the guard turns a hang into a failure.
        QTimer guard;
        // 99 cannot be mistaken for the 0 of a normal end, so a program still running after ten
        // seconds fails the comparison below.
        guard.callOnTimeout([] { QCoreApplication::exit(99); });
        guard.start(10000);
        QCOMPARE(QApplication::exec(), 0);
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
