/*
 * Checks in which order routes, controllers, dialogs and notices come and go in a frame, and which
 * widget a click reaches. Controllers record what happens to them in one shared list, and a page's
 * view looks up its controller as it is built, so opening a route is what creates the controller.
 * Navigation is carried out by the event loop: a test calls the navigator, waits for the route or
 * a condition, and then compares the list. The list outlives each frame, so it is emptied before
 * each test and again where only later events matter.
 */
#include "frame_fixture.h"

#include "app/common/util/app_snack_bar_util.h"
#include "framework/core/controller_registry.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/dialog_layer.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/loading_overlay.h"
#include "framework/widgets/navigator.h"
#include "framework/widgets/notice_queue.h"

#include <QGuiApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QStyleHints>
#include <QWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// What happened to which controller, in order: "ListController:init", ...
QStringList s_events;

// The name is a template parameter, so each name makes a separate type. The registry looks
// controllers up by type, and two controllers of one type could not be told apart there.
template<const char *Name>
class RecordingController : public Controller
{
public:
    RecordingController() { s_events.append(QString::fromLatin1(Name) + ":built"); }
    void onInit() override { s_events.append(QString::fromLatin1(Name) + ":init"); }
    void onReady() override { s_events.append(QString::fromLatin1(Name) + ":ready"); }
    void onClose() override { s_events.append(QString::fromLatin1(Name) + ":close"); }
};

// Named arrays, because a string literal cannot be passed directly as a template argument.
constexpr char listName[] = "List";
constexpr char detailName[] = "Detail";
constexpr char unusedName[] = "Unused";
using ListController = RecordingController<listName>;
using DetailController = RecordingController<detailName>;
using UnusedController = RecordingController<unusedName>;

// Registers two controllers although the list's view looks up only the first. The other one lets
// the tests tell a registered controller from a built one.
class ListBinding : public Bindings
{
public:
    void dependencies(ControllerRegistry &registry) override
    {
        registry.lazyPut<ListController>();
        registry.lazyPut<UnusedController>();
    }
};

class DetailBinding : public Bindings
{
public:
    void dependencies(ControllerRegistry &registry) override { registry.lazyPut<DetailController>(); }
};

// Views look their controller up when they are built, as the application's screens do.
class ListView : public QLabel
{
public:
    // The registration is lazy, so this lookup is what builds the controller; the returned
    // reference is not needed.
    explicit ListView(Frame &frame) { frame.controllers().find<ListController>(); }
};

class DetailView : public QLabel
{
public:
    explicit DetailView(Frame &frame) { frame.controllers().find<DetailController>(); }
};

// A real mouse click as the window system delivers it to the platform window, at a given time
// (milliseconds); the second press of a double click is followed by a double-click event.
void sendClick(QWindow *window, QPoint at, ulong time, bool completesDoubleClick = false)
{
    const auto send = [&](QEvent::Type type, ulong timestamp) {
        // The buttons held down after the event: none on release, since the left button is up by
        // then.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, at, window->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        // Clicks are told apart by these times and not by how fast the test runs.
        event.setTimestamp(timestamp);
        // Delivered before the call returns, so the event can live on the stack.
        QCoreApplication::sendEvent(window, &event);
    };
    send(QEvent::MouseButtonPress, time);
    if (completesDoubleClick)
        send(QEvent::MouseButtonDblClick, time);
    // The button is held for 40 ms: a click at 10000 ends at 10040, so a second one at 10120
    // starts 80 ms after the first ended.
    send(QEvent::MouseButtonRelease, time + 40);
}

QList<RoutePage> testRoutes()
{
    return {routePage<ListView, ListBinding>(QStringLiteral("/list")), routePage<DetailView, DetailBinding>(QStringLiteral("/detail"))};
}
} // namespace

class RouteLifecycleTest : public QObject
{
    Q_OBJECT

private slots:
    // The list is emptied last. Closing the previous test's frame may have added entries after
    // that test's own checks.
    void init()
    {
        m_frame = std::make_unique<FrameFixture>();
        m_frame->navigator().setRoutes(testRoutes());
        s_events.clear();
    }

    void cleanup() { m_frame.reset(); }

    // Follows one controller through its stages: nothing happens during the call, building and
    // onInit come with the route, and onReady comes later. The unused controller is registered but
    // stays unbuilt.
    void controllersAreBuiltAtFirstLookupAndReadyOneTurnLater()
    {
        m_frame->navigator().toNamed(QStringLiteral("/list"));
        QVERIFY(s_events.isEmpty()); // navigation waits for the event loop
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/list")));
        QCOMPARE(s_events, QStringList({"List:built", "List:init"}));
        QVERIFY(m_frame->controllers().isRegistered<UnusedController>());
        QVERIFY(!m_frame->controllers().isBuilt<UnusedController>());
        QTRY_COMPARE(s_events, QStringList({"List:built", "List:init", "List:ready"}));
    }

    void poppingOrReplacingARouteRemovesItsControllers()
    {
        Navigator &navigator = m_frame->navigator();
        navigator.toNamed(QStringLiteral("/list"));
        // Queued behind the first navigation without a wait, so both are carried out in the order
        // of the calls.
        navigator.toNamed(QStringLiteral("/detail"), {{"book_id", 15}, {"book_title", "Flowers"}});
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/detail")));
        QCOMPARE(navigator.arguments().value(QStringLiteral("book_id")).toInt(), 15);
        QCOMPARE(navigator.arguments().value(QStringLiteral("book_title")).toString(), QStringLiteral("Flowers"));

        navigator.back();
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/list")));
        QVERIFY(s_events.contains("Detail:close"));
        QVERIFY(!m_frame->controllers().isRegistered<DetailController>());

        // Replacing the list with a page built on demand removes the list's controllers, used or not.
        s_events.clear();
        // Starts as true, so the check below also fails if the builder is never run.
        bool couldPopWhileBuilding = true;
        navigator.off(QStringLiteral("PaintWidget"), [&couldPopWhileBuilding](Frame &frame) {
            couldPopWhileBuilding = frame.navigator().canPop();
            return new QLabel;
        });
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/PaintWidget")));
        QVERIFY(!couldPopWhileBuilding); // the replaced route does not lie beneath the new screen
        // There is no entry for the unused controller: it was never built, so it has no onClose to
        // call, yet its registration is gone too.
        QCOMPARE(s_events, QStringList({"List:close"}));
        QVERIFY(!m_frame->controllers().isRegistered<ListController>());
        QVERIFY(!m_frame->controllers().isRegistered<UnusedController>());
        QCOMPARE(navigator.routeNames(), QStringList({"/PaintWidget"}));
    }

    // Going back ends the detail controller for good, so opening the route again must not bring
    // the old one back.
    void reopeningARouteBuildsAFreshController()
    {
        Navigator &navigator = m_frame->navigator();
        navigator.toNamed(QStringLiteral("/list"));
        navigator.toNamed(QStringLiteral("/detail"));
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/detail")));
        navigator.back();
        navigator.toNamed(QStringLiteral("/detail"));
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/detail")));
        QCOMPARE(s_events.count("Detail:built"), 2);
        QCOMPARE(s_events.count("Detail:close"), 1);
        // The order has to be built, close, built: the old controller is gone before its successor
        // is made.
        QVERIFY(s_events.lastIndexOf("Detail:close") < s_events.lastIndexOf("Detail:built"));
    }

    void aRouteOpenedAnewHasControllersOfItsOwn()
    {
        Navigator &navigator = m_frame->navigator();
        navigator.toNamed(QStringLiteral("/list"));
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/list")));
        ListController *first = &m_frame->controllers().find<ListController>();
        navigator.toNamed(QStringLiteral("/detail"));
        // The current route is /detail at this point, so /list is opened a second time and not
        // ignored as a repeat.
        navigator.toNamed(QStringLiteral("/list"));
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/list")));
        QCOMPARE(navigator.routeNames(), QStringList({"/list", "/detail", "/list"}));
        QCOMPARE(s_events.count("List:built"), 2);
        // The lookup answers for the route on top, so the same call now gives the second list's
        // controller.
        ListController *second = &m_frame->controllers().find<ListController>();
        QVERIFY(second != first);

        // Going back gives the first list its own controller again, untouched.
        navigator.back();
        navigator.back();
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/list")));
        // The two steps back closed the second list and the detail page. The first list was only
        // covered, so there is one close for two lists built.
        QCOMPARE(s_events.count("List:close"), 1);
        QCOMPARE(&m_frame->controllers().find<ListController>(), first);
    }

    // Everything open goes at once: the dialog, both routes and their controllers. The new /list
    // is built afresh even though a /list was already open beneath.
    void openingARouteAsTheOnlyOneClosesEverything()
    {
        Navigator &navigator = m_frame->navigator();
        navigator.toNamed(QStringLiteral("/list"));
        navigator.toNamed(QStringLiteral("/detail"));
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/detail")));
        navigator.showDialog(new QLabel(QStringLiteral("Leave?")));
        // Waiting for this before emptying the list keeps a late entry of the detail controller
        // out of the comparison below.
        QTRY_VERIFY(s_events.contains("Detail:ready"));
        s_events.clear();
        navigator.offAllNamed(QStringLiteral("/list"));
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/list")));
        QCOMPARE(navigator.routeNames(), QStringList({"/list"}));
        QVERIFY(!navigator.isDialogOpen());
        // The old routes close from the top down, and only then is the new one built. Just the
        // first four entries are compared, because "List:ready" may or may not have come yet.
        QCOMPARE(s_events.mid(0, 4), QStringList({"Detail:close", "List:close", "List:built", "List:init"}));
        // The pages of the closed routes have left the stack as well, not only their names.
        QCOMPARE(m_frame->shell().routeArea()->count(), 1);
    }

    void openingTheCurrentRouteAgainDoesNothing()
    {
        Navigator &navigator = m_frame->navigator();
        QSignalSpy changes(&navigator, &Navigator::routeChanged);
        navigator.toNamed(QStringLiteral("/list"));
        navigator.toNamed(QStringLiteral("/detail"));
        navigator.toNamed(QStringLiteral("/detail"));
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/detail")));
        // One more turn, so that a third navigation, if it were carried out, would show in the
        // checks.
        QTest::qWait(0);
        QCOMPARE(navigator.routeNames(), QStringList({"/list", "/detail"}));
        QCOMPARE(s_events.count("Detail:built"), 1);
        // Three calls but two changes, as the second /detail is already the current route.
        QCOMPARE(changes.count(), 2);
    }

    // The detail page is opened and left again without a wait in between, so its controller is
    // removed before its onReady is due.
    void aControllerRemovedBeforeItsReadyTurnIsNeverCalled()
    {
        Navigator &navigator = m_frame->navigator();
        navigator.toNamed(QStringLiteral("/list"));
        navigator.toNamed(QStringLiteral("/detail"));
        navigator.back();
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/list")));
        QTRY_VERIFY(s_events.contains("List:ready"));
        // Shows that the detail controller was really built. Without this check the missing
        // "Detail:ready" would prove nothing.
        QVERIFY(s_events.contains("Detail:close"));
        QVERIFY(!s_events.contains("Detail:ready"));
    }

    // Each call of back() takes away one layer. The waits between the calls matter, because each
    // check looks at what is left after exactly one step.
    void backClosesTheDialogThenTheNoticeThenPops()
    {
        Navigator &navigator = m_frame->navigator();
        navigator.toNamed(QStringLiteral("/list"));
        navigator.toNamed(QStringLiteral("/detail"));
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/detail")));
        m_frame->notices().setTiming({40, 60000});
        AppSnackBarUtil::successSnackBar(m_frame->notices(), QStringLiteral("Saved"));
        navigator.showDialog(new QLabel(QStringLiteral("Sure?")));

        navigator.back();
        QTRY_VERIFY(!navigator.isDialogOpen());
        // The notice was there before the dialog and must survive the step that closes it.
        QVERIFY(m_frame->notices().isShowingOrWaiting());
        QCOMPARE(navigator.currentRoute(), QStringLiteral("/detail"));

        navigator.back();
        QTRY_VERIFY(!m_frame->notices().isShowingOrWaiting());
        QCOMPARE(navigator.currentRoute(), QStringLiteral("/detail"));

        navigator.back();
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/list")));
        navigator.back();
        // Gives a wrong pop of the last route the chance to happen before the check.
        QTest::qWait(0);
        QCOMPARE(navigator.routeNames(), QStringList({"/list"})); // the last route stays
    }

    void aTapOnTheBackdropClosesADismissibleDialogOnly()
    {
        Navigator &navigator = m_frame->navigator();
        DialogFrame *dismissible = navigator.showDialog(new QLabel(QStringLiteral("Pick")), true);
        // The dialog's frame includes the backdrop around its content. The point (5, 5) near the
        // corner misses the content, while the last click of this test aims at the content's
        // centre.
        QTest::mouseClick(dismissible, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(!navigator.isDialogOpen());

        DialogFrame *modal = navigator.showDialog(new QLabel(QStringLiteral("Wait")), false);
        QTest::mouseClick(modal, Qt::LeftButton, {}, QPoint(5, 5));
        // A dialog may close only in a later turn, so the test lets one pass before saying that it
        // stayed open.
        QTest::qWait(0);
        QVERIFY(navigator.isDialogOpen());
        // A tap on the dialog itself never closes it.
        QTest::mouseClick(modal, Qt::LeftButton, {}, modal->content()->geometry().center());
        QVERIFY(navigator.isDialogOpen());
    }

    // With a dialog on top, the dialog is what gets closed. The route beneath stays, so /detail
    // remains in the list with /list above it.
    void closingTheTopDialogAndOpeningANamedRoute()
    {
        Navigator &navigator = m_frame->navigator();
        navigator.toNamed(QStringLiteral("/detail"));
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/detail")));
        navigator.showDialog(new QLabel(QStringLiteral("Leave?")));
        navigator.offAndToNamed(QStringLiteral("/list"));
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/list")));
        QVERIFY(!navigator.isDialogOpen());
        QCOMPARE(navigator.routeNames(), QStringList({"/detail", "/list"}));
    }

    // A dialog whose button closes it lies over a screen with a button at the same place.
    void secondClickOfADoubleClickNeverReachesWhatTheFirstOpened_data()
    {
        QTest::addColumn<ulong>("secondClickAfter");
        QTest::addColumn<int>("screenTaps");
        QTest::addColumn<int>("dialogTaps");
        // Taken from the platform, so the second row lies beyond the interval whatever its
        // setting: with 400 ms the second click comes after 600 ms.
        const ulong doubleClick = ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        // The dialog gets the first click in both rows. After 120 ms the second click still
        // belongs to the button that is gone, so the screen must get none.
        QTest::newRow("double click") << 120ul << 0 << 1;
        QTest::newRow("two clicks apart") << doubleClick + 200 << 1 << 1;
    }

    // The first click, at 10000, closes the dialog and uncovers the screen's button at the same
    // place. The second click lands there: at 10120 it must be dropped, and beyond the
    // double-click interval it must count as a click of its own.
    void secondClickOfADoubleClickNeverReachesWhatTheFirstOpened()
    {
        QFETCH(ulong, secondClickAfter);
        QFETCH(int, screenTaps);
        QFETCH(int, dialogTaps);
        Navigator &navigator = m_frame->navigator();
        navigator.to(QStringLiteral("ButtonPage"), [](Frame &) { return new QPushButton(QStringLiteral("Open a picture")); });
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/ButtonPage")));
        auto *screen = qobject_cast<QPushButton *>(navigator.currentPage());
        auto *close = new QPushButton(QStringLiteral("Discard"));
        close->setFixedSize(200, 60);
        QSignalSpy screenTapped(screen, &QPushButton::clicked);
        QSignalSpy dialogTapped(close, &QPushButton::clicked);
        // Closes the dialog from within the button's own click, which is the case under test: the
        // widget that took the press is gone when the next press comes.
        connect(close, &QPushButton::clicked, &navigator, [&navigator] { navigator.back(); });
        navigator.showDialog(close);
        // Lets the dialog be laid out before the position of its button is read.
        QCoreApplication::processEvents();

        QWindow *window = m_frame->shell().windowHandle();
        // Relative to the shell, because the events go to the shell's own window.
        const QPoint at = close->mapTo(&m_frame->shell(), close->rect().center());
        sendClick(window, at, 10000);
        // The second click must find the dialog closed. The time spent waiting here does not
        // count, as the clicks carry their own times.
        QTRY_VERIFY(!navigator.isDialogOpen());
        // The 120 ms row also sends the double-click event, as the window system would.
        sendClick(window, at, 10000 + secondClickAfter, secondClickAfter < 500);
        QCoreApplication::processEvents();
        QCOMPARE(screenTapped.count(), screenTaps);
        QCOMPARE(dialogTapped.count(), dialogTaps);
        QCOMPARE(navigator.routeNames(), QStringList({"/ButtonPage"}));
    }

    // The counterpart of the test above with the same gap of 120 ms: here the button stays, so the
    // second click must not be dropped and both count.
    void aDoubleClickOnAWidgetThatStaysReachesItTwice()
    {
        m_frame->navigator().to(QStringLiteral("ButtonPage"), [](Frame &) { return new QPushButton(QStringLiteral("Tap")); });
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/ButtonPage")));
        auto *button = qobject_cast<QPushButton *>(m_frame->navigator().currentPage());
        QSignalSpy taps(button, &QPushButton::clicked);
        QWindow *window = m_frame->shell().windowHandle();
        const QPoint at = m_frame->shell().rect().center();
        sendClick(window, at, 20000);
        sendClick(window, at, 20120, true);
        QCOMPARE(taps.count(), 2);
    }

    // Both checks are needed. QTest sends its click straight to the given widget, so the click
    // alone would not show that the overlay is out of the way; childAt looks up what lies at the
    // point and passes over widgets that are transparent to the mouse.
    void theLoadingOverlayLetsInputThrough()
    {
        m_frame->navigator().to(QStringLiteral("ButtonPage"), [](Frame &) { return new QPushButton(QStringLiteral("Tap")); });
        QVERIFY(m_frame->waitForRoute(QStringLiteral("/ButtonPage")));
        auto *button = qobject_cast<QPushButton *>(m_frame->navigator().currentPage());
        QSignalSpy taps(button, &QPushButton::clicked);

        m_frame->frame().loading().showOverlay();
        QVERIFY(m_frame->frame().loading().isOverlayShown());
        const QPoint centre = m_frame->shell().rect().center();
        QCOMPARE(m_frame->shell().childAt(centre), button);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->mapFrom(&m_frame->shell(), centre));
        QCOMPARE(taps.count(), 1);
        m_frame->frame().loading().dismissOverlay();
        QVERIFY(!m_frame->frame().loading().isOverlayShown());
    }

private:
    std::unique_ptr<FrameFixture> m_frame;
};

QTEST_MAIN(RouteLifecycleTest)
#include "tst_route_lifecycle.moc"
