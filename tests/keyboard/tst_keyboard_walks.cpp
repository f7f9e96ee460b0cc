// Walks through the application with the keyboard alone: the sample catalogue over loopback HTTPS,
// the real routes and screens, and every key pressed on the widget holding the focus.
#include "catalogue_fixture.h"
#include "frame_fixture.h"
#include "keys_at_focus.h"
#include "sample_catalogue_server.h"

#include "app/modules/grids/lazy_grid.h"
#include "app/modules/grids/paged_picture_grid.h"
#include "app/modules/home/controllers/home_controller.h"
#include "app/modules/home/views/home_view.h"
#include "app/modules/home/views/widgets/tab_strip.h"
#include "app/modules/language/views/language_row.h"
#include "app/modules/language/views/language_view.h"
#include "app/modules/newest_image/controllers/newest_image_controller.h"
#include "app/modules/newest_image/views/newest_image_view.h"
#include "app/modules/paint/paint_widget.h"
#include "app/modules/popular_image/views/popular_image_view.h"
#include "app/modules/search/views/search_view.h"
#include "app/modules/setting/views/setting_tile.h"
#include "app/modules/setting/views/setting_view.h"
#include "app/modules/widgets/filled_button.h"
#include "app/preferences/shared_preference.h"
#include "app/routes/app_pages.h"
#include "framework/core/controller_registry.h"
#include "framework/core/log.h"
#include "framework/core/network_image_loader.h"
#include "framework/core/tab_controller.h"
#include "framework/core/translations.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/dialog_layer.h"
#include "framework/widgets/focus_ring.h"
#include "framework/widgets/navigator.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace keyboard;

namespace {

// Loopback TLS and the sample pictures in a sanitizer build on a busy machine.
constexpr int slowMs = 60000;

} // namespace

// Every test function and data row runs against a new FrameFixture and a new server. Most tests
// begin with openHome(), which returns once the newest pictures are in, and then move by keys
// alone. State is read from the controllers, the navigator and the focused widget.
class TestKeyboardWalks : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first init(), so the certificate is trusted before any test connects.
    void initTestCase()
    {
        CatalogueFixture::trustTestCertificate();
        Log::setInfoEnabled(false);
    }

    void init()
    {
        m_frame = std::make_unique<FrameFixture>();
        m_server = std::make_unique<SampleCatalogueServer>();
        // When this fails, Qt Test does not run the test function, so the tests need not ask
        // whether the server is up.
        QVERIFY(m_server->isListening());
        m_frame->navigator().setRoutes(AppPages::routes());
        QVERIFY(m_frame->prepareStore({}));
    }

    // The order matters: the screens go first, while the server and the controllers still exist,
    // then the server, and last the frame that owns the navigator.
    void cleanup()
    {
        m_frame->navigator().reset();
        m_server.reset();
        m_frame.reset();
    }

    void aPictureOfTheNewestTabOpensAndLeavesByKeyboard();
    void theTabStripAnswersTheArrows();
    void theGridLoadsFurtherPagesAsTheKeyboardReachesItsEnd();
    void theLanguageIsChosenByKeyboard();
    void escapeAndAltLeftGoBackWhereABackArrowIsShown_data();
    void escapeAndAltLeftGoBackWhereABackArrowIsShown();
    void ctrlFOpensSearchAndF5ReadsTheListAgain();
    void aButtonClickedWithTheMouseWearsNoRing();

private:
    QWidget *window() { return &m_frame->shell(); }

    // The home screen, active and with its newest pictures in.
    HomeView *openHome()
    {
        m_frame->navigator().offAllNamed(QStringLiteral("/home"));
        if (!m_frame->waitForRoute(QStringLiteral("/home")))
            return nullptr;
        // Without an active window no widget counts as focused, and the key helpers would have
        // nothing to follow.
        window()->activateWindow();
        if (!QTest::qWaitForWindowActive(window()))
            return nullptr;
        auto *home = qobject_cast<HomeView *>(m_frame->navigator().currentPage());
        // Looked up after the home route is up, not before.
        NewestImageController &newest = m_frame->controllers().find<NewestImageController>();
        LazyGrid *grid = newestGrid(home);
        // Not loading is not enough, as that can also hold before a load begins or after one that
        // failed; there must be items, and the grid must show, since a hidden widget cannot take
        // the focus by Tab.
        const bool shown = QTest::qWaitFor([&] { return !newest.isLoading().value() && !newest.items().isEmpty() && grid->isVisible(); }, slowMs);
        return shown ? home : nullptr;
    }

    // Follows findChild() without a null test, so it needs a home view that has already built its
    // newest tab.
    static LazyGrid *newestGrid(HomeView *home) { return home->findChild<NewestImageView *>()->body()->grid(); }

    std::unique_ptr<FrameFixture> m_frame;
    std::unique_ptr<SampleCatalogueServer> m_server;
};

void TestKeyboardWalks::aPictureOfTheNewestTabOpensAndLeavesByKeyboard()
{
    HomeView *home = openHome();
    QVERIFY(home);
    LazyGrid *grid = newestGrid(home);

    // Tab reaches the header's buttons, the tab strip and the grid, in that order, both ways.
    QVERIFY(tabTo(window(), grid));
    // Three Backtabs lead from the grid over strip and menu to search; the three Tabs that follow
    // retrace them.
    press(window(), Qt::Key_Backtab);
    QCOMPARE(focused(), home->tabStrip());
    press(window(), Qt::Key_Backtab);
    QCOMPARE(focused(), home->menuButton());
    press(window(), Qt::Key_Backtab);
    QCOMPARE(focused(), home->searchButton());
    for (int step = 0; step < 3; ++step)
        press(window(), Qt::Key_Tab);
    QCOMPARE(focused(), grid);
    QVERIFY(FocusRing::shownOn(grid));
    // Reaching the grid by Tab makes its first cell the current one.
    QCOMPARE(grid->currentIndex(), 0);

    // The arrows move by a cell and by a row of four.
    press(window(), Qt::Key_Right);
    // Right goes from 0 to 1 and Down adds a row of four: 5.
    press(window(), Qt::Key_Down);
    QCOMPARE(grid->currentIndex(), 5);
    // Left gives 4, Up gives 0, and the second Up finds no row above and stays at 0.
    press(window(), Qt::Key_Left);
    press(window(), Qt::Key_Up);
    press(window(), Qt::Key_Up);
    QCOMPARE(grid->currentIndex(), 0);
    // The same cell by the other way, 0 to 4 to 5.
    press(window(), Qt::Key_Down);
    press(window(), Qt::Key_Right);
    QCOMPARE(grid->currentIndex(), 5);

    // Read before Enter, because the paint screen replaces home and the list should not be relied
    // on after that.
    const qint64 id = m_frame->controllers().find<NewestImageController>().items().at(5).id();
    press(window(), Qt::Key_Return);
    QVERIFY(m_frame->waitForRoute(QStringLiteral("/PaintWidget")));
    auto *paint = qobject_cast<PaintWidget *>(m_frame->navigator().currentPage());
    QCOMPARE(paint->imageId(), id);

    // Nothing was drawn: Escape leaves at once, for home, which the picture had replaced.
    press(window(), Qt::Key_Escape);
    QVERIFY(m_frame->waitForRoute(QStringLiteral("/home")));
    // Home stands alone on the stack: the paint screen is gone and home was not added twice.
    QCOMPARE(m_frame->navigator().routeNames(), QStringList{QStringLiteral("/home")});
}

void TestKeyboardWalks::theTabStripAnswersTheArrows()
{
    HomeView *home = openHome();
    QVERIFY(home);
    TabController *tabs = m_frame->controllers().find<HomeController>().tabController();
    QVERIFY(tabTo(window(), home->tabStrip()));
    QVERIFY(FocusRing::shownOn(home->tabStrip()));
    // The strip is a single focus stop, so its accessible name carries the label of the current
    // tab and changes with it.
    QCOMPARE(home->tabStrip()->accessibleName(), QStringLiteral("Newest"));

    // Already at the first tab, so Left stays there and does not wrap to the last.
    press(window(), Qt::Key_Left);
    QCOMPARE(tabs->index(), 0);
    press(window(), Qt::Key_Right);
    QCOMPARE(tabs->index(), 1);
    QCOMPARE(home->tabStrip()->accessibleName(), QStringLiteral("Popular"));
    // Tab goes on to the grid of the tab now shown, not to the one that slid away; the grid shows
    // (and takes the focus) once the tab's first page is in.
    QTRY_VERIFY_WITH_TIMEOUT(home->findChild<PopularImageView *>() && home->findChild<PopularImageView *>()->body()->grid()->isVisible()
                                 && !newestGrid(home)->isVisible(),
                             slowMs);
    press(window(), Qt::Key_Tab);
    QCOMPARE(focused(), home->findChild<PopularImageView *>()->body()->grid());

    // Back from the grid to the strip, which has to hold the focus for End, Right and Home to mean
    // tabs and not cells.
    press(window(), Qt::Key_Backtab);
    press(window(), Qt::Key_End);
    QCOMPARE(tabs->index(), 3);
    // End went to index 3, the last tab; Right stops there as Left did at the first.
    press(window(), Qt::Key_Right);
    QCOMPARE(tabs->index(), 3);
    press(window(), Qt::Key_Home);
    QCOMPARE(tabs->index(), 0);
}

void TestKeyboardWalks::theGridLoadsFurtherPagesAsTheKeyboardReachesItsEnd()
{
    HomeView *home = openHome();
    QVERIFY(home);
    NewestImageController &newest = m_frame->controllers().find<NewestImageController>();
    LazyGrid *grid = newestGrid(home);
    // Taken before End is pressed, because reaching the last cell makes the list grow.
    const qsizetype firstPage = newest.items().size();
    // With a single page nothing further would load and the wait below would run into its limit.
    QVERIFY(newest.hasMore());
    QVERIFY(tabTo(window(), grid));

    // End goes to the last cell loaded so far, not to the last of the whole catalogue.
    press(window(), Qt::Key_End);
    QCOMPARE(grid->currentIndex(), firstPage - 1);
    // contains() asks for the whole cell, so one scrolled half into view would fail.
    QVERIFY(grid->viewport()->rect().contains(grid->cellRect(firstPage - 1)));
    // Both halves are needed: the items have grown and the loading has ended, so the count
    // compared next is settled.
    QVERIFY(QTest::qWaitFor([&] { return newest.items().size() > firstPage && !newest.isLoadingMore().value(); }, slowMs));
    QCOMPARE(grid->count(), newest.items().size());

    // Down from the last row of the first page goes on into the second.
    press(window(), Qt::Key_Down);
    // One row down from the last cell; with 20 pictures in rows of four that would be 19 to 23.
    // The new page must not have moved the current index.
    QCOMPARE(grid->currentIndex(), firstPage - 1 + grid->columns());
    QVERIFY(grid->viewport()->rect().contains(grid->cellRect(grid->currentIndex())));
}

void TestKeyboardWalks::theLanguageIsChosenByKeyboard()
{
    HomeView *home = openHome();
    QVERIFY(home);
    QVERIFY(tabTo(window(), home->menuButton()));
    press(window(), Qt::Key_Return);
    // The menu is a popup of its own and may appear a little after the key, so it is awaited and
    // then fetched again.
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    // Opened by keyboard, the menu already has an entry active, so Enter works without an arrow
    // key first.
    QVERIFY(menu->activeAction());
    QCOMPARE(menu->activeAction()->text(), QStringLiteral("Setting"));
    // Sent to the menu itself, since press() would go to the focused widget or the window.
    QTest::keyClick(menu, Qt::Key_Return);
    QVERIFY(m_frame->waitForRoute(QStringLiteral("/setting")));
    // A window manager gives the window back its activation when the menu closes; the offscreen
    // platform leaves that to the test.
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));

    auto *settings = qobject_cast<SettingView *>(m_frame->navigator().currentPage());
    QCOMPARE(settings->languageTile()->title(), QStringLiteral("Language"));
    QCOMPARE(settings->languageTile()->subtitle(), QStringLiteral("Change language of application"));
    QVERIFY(tabTo(window(), settings->languageTile()));
    QVERIFY(FocusRing::shownOn(settings->languageTile()));
    press(window(), Qt::Key_Return);
    QVERIFY(m_frame->waitForRoute(QStringLiteral("/language")));

    auto *language = qobject_cast<LanguageView *>(m_frame->navigator().currentPage());
    QVERIFY(tabTo(window(), language->vietnameseRow()));
    // Space chooses a row just as Enter does; the way back below uses Enter.
    press(window(), Qt::Key_Space);
    // The language changes at once, before the write to the store is let through.
    QCOMPARE(m_frame->translations().currentLocale()->name(), QStringLiteral("vi_VN"));
    // The write is held by the fixture until now, and the wait for the settings screen follows its
    // release.
    QVERIFY(m_frame->preferences->releaseWrite(true));
    QVERIFY(m_frame->waitForRoute(QStringLiteral("/setting")));
    QCOMPARE(m_frame->preferences->stored().value(QStringLiteral("language_code")), QStringLiteral("vi"));
    // The same tile as before, on a page that stayed beneath the language screen, so it has to
    // have changed its texts in place.
    QCOMPARE(settings->languageTile()->title(), QStringLiteral("Ngôn ngữ"));
    QCOMPARE(settings->languageTile()->subtitle(), QStringLiteral("Thay đổi ngôn ngữ của ứng dụng"));

    // Back to English the same way, with Enter this time, and home with Escape.
    QVERIFY(tabTo(window(), settings->languageTile()));
    // Key_Enter is the key on the numeric keypad, Key_Return the main one; the tile has to answer
    // both.
    press(window(), Qt::Key_Enter);
    QVERIFY(m_frame->waitForRoute(QStringLiteral("/language")));
    // Fetched anew, as the language screen opened earlier was left.
    language = qobject_cast<LanguageView *>(m_frame->navigator().currentPage());
    QVERIFY(language->vietnameseRow()->isMarked());
    QVERIFY(tabTo(window(), language->englishRow()));
    press(window(), Qt::Key_Return);
    QVERIFY(m_frame->preferences->releaseWrite(true));
    QVERIFY(m_frame->waitForRoute(QStringLiteral("/setting")));
    press(window(), Qt::Key_Escape);
    QVERIFY(m_frame->waitForRoute(QStringLiteral("/home")));
    // The home view from the start of the test, kept under the settings through both changes of
    // language.
    QCOMPARE(home->tabStrip()->labels().first(), QStringLiteral("Newest"));
    QCOMPARE(m_frame->preferences->stored().value(QStringLiteral("language_code")), QStringLiteral("en"));
}

void TestKeyboardWalks::escapeAndAltLeftGoBackWhereABackArrowIsShown_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    // Only the book pages need arguments; the other three routes get an empty map.
    const QVariantMap book{{QStringLiteral("book_id"), 1}, {QStringLiteral("book_title"), QStringLiteral("Book 1")}};
    // Two ways to go back for four routes make eight rows. The tuples must all deduce to one type
    // for the list to compile. Key and modifiers travel as int and are turned back into their Qt
    // types where they are pressed.
    for (const auto &[name, key, modifiers] : {std::tuple("Escape", Qt::Key_Escape, Qt::NoModifier), std::tuple("Alt+Left", Qt::Key_Left, Qt::AltModifier)}) {
        QTest::addRow("search, %s", name) << "/search" << QVariantMap() << int(key) << int(modifiers);
        QTest::addRow("settings, %s", name) << "/setting" << QVariantMap() << int(key) << int(modifiers);
        QTest::addRow("language, %s", name) << "/language" << QVariantMap() << int(key) << int(modifiers);
        QTest::addRow("book pages, %s", name) << "/coloring-book-detail" << book << int(key) << int(modifiers);
    }
}

void TestKeyboardWalks::escapeAndAltLeftGoBackWhereABackArrowIsShown()
{
    QFETCH(QString, route);
    QFETCH(QVariantMap, arguments);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // Home has to be at the bottom of the stack, both for the check that follows and as the place
    // to go back to.
    QVERIFY(openHome());

    // On home, which has no back arrow, the keys change nothing.
    press(window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Gives a queued navigation the chance to show before the checks say there is none.
    QCoreApplication::processEvents();
    QVERIFY(!m_frame->navigator().hasPendingOperations());
    QCOMPARE(m_frame->navigator().routeNames(), QStringList{QStringLiteral("/home")});

    m_frame->navigator().toNamed(route, arguments);
    QVERIFY(m_frame->waitForRoute(route));
    press(window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(m_frame->waitForRoute(QStringLiteral("/home")));
    // One step back and no more: the opened route is gone and home is still there.
    QCOMPARE(m_frame->navigator().routeNames(), QStringList{QStringLiteral("/home")});
}

void TestKeyboardWalks::ctrlFOpensSearchAndF5ReadsTheListAgain()
{
    HomeView *home = openHome();
    QVERIFY(home);
    NewestImageController &newest = m_frame->controllers().find<NewestImageController>();
    LazyGrid *grid = newestGrid(home);
    QVERIFY(tabTo(window(), grid));
    // Loads a second page first, so that the return to page 1 after F5 can be seen.
    press(window(), Qt::Key_End);
    QVERIFY(QTest::qWaitFor([&] { return newest.page() > 1 && !newest.isLoadingMore().value(); }, slowMs));

    // F5 starts the list again from its first page.
    QSignalSpy loading(&newest.isLoading(), &ObservableBase::changed);
    press(window(), Qt::Key_F5);
    // A reload changes the flag twice, to true and back to false. Looking at the flag alone could
    // succeed before the reload had started.
    QVERIFY(QTest::qWaitFor([&] { return loading.count() >= 2 && !newest.isLoading().value(); }, slowMs));
    QCOMPARE(newest.page(), 1);
    QCOMPARE(newest.items().size(), grid->count());

    press(window(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(m_frame->waitForRoute(QStringLiteral("/search")));
    auto *search = qobject_cast<SearchView *>(m_frame->navigator().currentPage());
    // The field may get the focus a moment after the route is up.
    QTRY_COMPARE(focused(), search->field());
    QTest::keyClicks(search->field(), QStringLiteral("cat"));
    // The results appear from typing alone, without Enter.
    QTRY_VERIFY_WITH_TIMEOUT(search->body()->grid()->isVisible(), slowMs);
    // From the results, Ctrl+F takes the keyboard back to the text, all of it selected.
    QVERIFY(tabTo(window(), search->body()->grid()));
    press(window(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(focused(), search->field());
    QCOMPARE(search->field()->selectedText(), QStringLiteral("cat"));
}

void TestKeyboardWalks::aButtonClickedWithTheMouseWearsNoRing()
{
    QVERIFY(openHome());
    m_frame->navigator().toNamed(QStringLiteral("/setting"));
    QVERIFY(m_frame->waitForRoute(QStringLiteral("/setting")));
    auto *settings = qobject_cast<SettingView *>(m_frame->navigator().currentPage());
    // Puts a keyboard ring on another tile first, so the mouse click that follows has to do
    // without one although keys were used just before.
    QVERIFY(tabTo(window(), settings->privacyTile()));
    QVERIFY(FocusRing::shownOn(settings->privacyTile()));

    // The about dialog's close button, clicked, takes the focus and closes the dialog, and the
    // focus comes back to the tile without a ring.
    QTest::mouseClick(settings->aboutTile(), Qt::LeftButton);
    QTRY_VERIFY(m_frame->navigator().isDialogOpen());
    QVERIFY(!FocusRing::shownOn(settings->aboutTile()));
    // The last filled button found in the dialog is the one clicked; the closing awaited below
    // confirms the choice.
    QList<FilledButton *> buttons = m_frame->shell().dialogLayer()->top()->findChildren<FilledButton *>();
    QVERIFY(!buttons.isEmpty());
    // Press and release are sent apart, because the release closes the dialog and the focus and
    // ring of the button have to be looked at before that.
    QTest::mousePress(buttons.last(), Qt::LeftButton);
    QVERIFY(buttons.last()->hasFocus());
    QVERIFY(!FocusRing::shownOn(buttons.last()));
    QTest::mouseRelease(buttons.last(), Qt::LeftButton);
    QTRY_VERIFY(!m_frame->navigator().isDialogOpen());
    // The focus returns to the tile that opened the dialog, not to the privacy tile reached by Tab
    // before.
    QVERIFY(settings->aboutTile()->hasFocus());
    QVERIFY(!FocusRing::shownOn(settings->aboutTile()));
    // The next Tab brings the ring back.
    press(window(), Qt::Key_Tab);
    QVERIFY(FocusRing::shownOn(settings->languageTile()));
}

// Supplies main() with a QApplication; the moc file included after it is needed because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestKeyboardWalks)
#include "tst_keyboard_walks.moc"
