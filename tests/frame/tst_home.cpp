/*
 * Drives the home page inside a FrameFixture, which supplies the navigator, controllers,
 * translations and stored preferences. The tests open the page by its route, then click, drag or
 * navigate as a user would, and read the outcome from the widgets, the tab controller and the
 * navigator's routes. The strip, the pages and the controller are checked against each other,
 * since a change made through one has to reach the others. Changes that arrive by animation or
 * through the event loop are waited for with the QTRY macros.
 */
#include "frame_fixture.h"

#include "app/modules/home/controllers/home_controller.h"
#include "app/modules/home/views/home_view.h"
#include "app/modules/home/views/widgets/tab_pages.h"
#include "app/modules/home/views/widgets/tab_strip.h"
#include "app/preferences/shared_preference.h"
#include "app/routes/app_pages.h"
#include "framework/core/controller_registry.h"
#include "framework/core/tab_controller.h"
#include "framework/widgets/navigator.h"

#include "framework/core/translations.h"

#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

class HomeTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_frame = std::make_unique<FrameFixture>();
        m_frame->navigator().setRoutes(AppPages::routes());
    }

    void cleanup() { m_frame.reset(); }

    void theStoredLanguageReplacesTheDevicesOneFrameLater()
    {
        QVERIFY(m_frame->prepareStore({{"language_code", "vi"}}));

        HomeView &home = openHome();
        // Compared without waiting, because the page opens with the English labels and the stored
        // language takes over only once the event loop runs. A wait before this line could miss
        // the first state.
        QCOMPARE(home.tabStrip()->labels(), QStringList({"Newest", "Popular", "Book", "Draft"}));
        QTRY_COMPARE(home.tabStrip()->labels(), QStringList({QStringLiteral("Mới nhất"), QStringLiteral("Phổ biến"), QStringLiteral("Sách"), QStringLiteral("Bản lưu")}));
        QCOMPARE(findChildTitle(home), QStringLiteral("Tintaro - Tranh tô màu"));
    }

    void withTheStoreNotReadyTheDevicesLanguageStays()
    {
        Locale::setDeviceOverride({QStringLiteral("vi"), {}, QStringLiteral("VN")});
        // The store names a different language from the device, so a value read from it too early
        // would show as English labels.
        m_frame->preferences = std::make_shared<FakePreferenceStore>(QHash<QString, QString>{{"language_code", "en"}});
        m_frame->registerServices();
        SharedPreference::init(); // never released: the store stays unprepared

        HomeView &home = openHome();
        QTRY_COMPARE(m_frame->translations().currentLocale()->name(), QStringLiteral("vi_VN"));
        QTRY_COMPARE(home.tabStrip()->labels().first(), QStringLiteral("Mới nhất"));
    }

    void theSearchButtonOpensSearchOnceEvenWhenDoubleTapped()
    {
        HomeView &home = openHome();
        QTest::mouseClick(home.searchButton(), Qt::LeftButton);
        // The second click comes before the test has waited for the first one's route.
        QTest::mouseClick(home.searchButton(), Qt::LeftButton);
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/search")));
        // Lets pending events run, so a second search page still on its way would be in the list
        // below.
        QTest::qWait(0);
        QCOMPARE(m_frame->navigator().routeNames(), QStringList({"/home", "/search"}));
    }

    void theMenuOffersSettings()
    {
        HomeView &home = openHome();
        QTest::mouseClick(home.menuButton(), Qt::LeftButton);
        auto *menu = home.findChild<QMenu *>();
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Setting"));
        menu->actions().first()->trigger();
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/setting")));

        m_frame->navigator().back();
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/home")));
        // An id that leads to no page must leave the route alone. The page is fetched from the
        // navigator again after the way back, and pending events run before the route is read.
        qobject_cast<HomeView *>(m_frame->navigator().currentPage())->handleMoreContextMenuItemClick(QStringLiteral("about"));
        QTest::qWait(0);
        QCOMPARE(m_frame->navigator().currentRoute(), QStringLiteral("/home"));
    }

    void tappingATabSlidesItsPageIntoView()
    {
        HomeView &home = openHome();
        TabController *tabs = m_frame->controllers().find<HomeController>().tabController();
        QCOMPARE(tabs->length(), 4);
        QCOMPARE(tabs->index(), 0);
        QVERIFY(home.tabPages()->page(0));
        QVERIFY(!home.tabPages()->page(2)); // built only when first shown

        QTest::mouseClick(home.tabStrip(), Qt::LeftButton, {}, home.tabStrip()->tabRect(2).center());
        // The selection changes at once while the pages slide there, which is why the index is
        // compared directly and the position is waited for. Positions count in tabs: 2.0 means the
        // third page fills the view.
        QCOMPARE(tabs->index(), 2);
        QTRY_COMPARE(home.tabPages()->position(), 2.0);
        QVERIFY(home.tabPages()->page(2));
        QCOMPARE(home.tabPages()->page(2)->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(home.tabStrip()->blockPosition(), 2.0);
    }

    void swipingThePagesMovesTheSelection()
    {
        HomeView &home = openHome();
        TabController *tabs = m_frame->controllers().find<HomeController>().tabController();
        // Positions are given on the pages' frame, which stays put while the pages slide under the
        // pointer; the window delivers them to the page below it, as it does a real drag.
        TabPages *pages = home.tabPages();
        // Starts near the right edge, so that half a page of travel to the left still ends on the
        // pages.
        const QPoint start(pages->width() - 20, pages->height() / 2);
        QTest::mousePress(pages, Qt::LeftButton, {}, start);
        // Ten moves of a twentieth of the width add up to half a page: with a width of 400 the
        // pointer travels 200, and the position is 200 / 400 = 0.5.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(pages, start - QPoint(step * pages->width() / 20, 0));
        QCOMPARE(pages->position(), 0.5);
        QCOMPARE(home.tabStrip()->blockPosition(), 0.5); // the strip follows the drag
        QTest::mouseRelease(pages, Qt::LeftButton, {}, start - QPoint(pages->width() / 2, 0));
        QCOMPARE(tabs->index(), 1);
        QTRY_COMPARE(pages->position(), 1.0);

        // A short or mostly vertical drag leaves the selection alone.
        QTest::mousePress(pages, Qt::LeftButton, {}, QPoint(100, 100));
        // 10 pixels across and 100 down, so the movement is mainly vertical.
        QTest::mouseMove(pages, QPoint(110, 200));
        QTest::mouseRelease(pages, Qt::LeftButton, {}, QPoint(110, 200));
        QCOMPARE(tabs->index(), 1);
    }

    void theSelectedTabSurvivesAVisitToAnotherRoute()
    {
        HomeView &home = openHome();
        m_frame->controllers().find<HomeController>().tabController()->animateTo(3);
        m_frame->navigator().toNamed(QStringLiteral("/setting"));
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/setting")));
        m_frame->navigator().back();
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/home")));
        // Compares addresses: going back must show the same page object, not a newly built one.
        // The controller is looked up again because it has to have kept its index as well.
        QCOMPARE(m_frame->navigator().currentPage(), &home);
        QCOMPARE(m_frame->controllers().find<HomeController>().tabController()->index(), 3);
    }

private:
    HomeView &openHome() { return m_frame->openRoute<HomeView>(QStringLiteral("/home")); }

    static QString findChildTitle(HomeView &home)
    {
        // Found by the word the title starts with, so that the caller can compare the whole text.
        // With no such label the result is empty and that comparison fails.
        for (QLabel *label : home.findChildren<QLabel *>()) {
            if (label->text().startsWith(QStringLiteral("Tintaro")))
                return label->text();
        }
        return {};
    }

    std::unique_ptr<FrameFixture> m_frame;
};

// Widgets need a QApplication, which this macro creates when QtWidgets is in use.
QTEST_MAIN(HomeTest)
#include "tst_home.moc"
