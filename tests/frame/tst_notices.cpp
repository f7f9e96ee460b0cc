/*
 * Checks how notices queue up, where their bar rests and how it reacts to the pointer, and when a
 * network check posts one. Notices enter through AppSnackBarUtil or ErrorHandlingMixin, and the
 * tests follow them through the queue's signals, its current notice and its current bar. The queue
 * deletes bars on its own, so tests hold them in a QPointer. Many tests set a stay of 60000 ms,
 * far beyond the time a QTRY macro waits, so a notice that leaves during the test was taken away
 * rather than timed out.
 */
#include "frame_fixture.h"

#include "app/common/mixin/error_handling_mixin.h"
#include "app/common/util/app_snack_bar_util.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/notice_bar.h"
#include "framework/widgets/notice_queue.h"
#include "platform/service_registry.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

using ConnectionType = Connectivity::ConnectionType;

namespace {
// A screen built as the paint screen is: a working area filling it (a button, to see where clicks
// land) above a stroke panel and a tool bar that notices keep clear of.
struct WorkingScreen
{
    // Adding the page to the stacked route area hands it to the shell's widget tree. The struct
    // deletes nothing, and the page stays when the struct goes out of scope.
    explicit WorkingScreen(AppShell &shell)
        : page(new QWidget)
        , workArea(new QPushButton(page))
        , panel(new QWidget(page))
        , toolBar(new QWidget(page))
    {
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(workArea, 1);
        layout->addWidget(panel);
        layout->addWidget(toolBar);
        // A push button keeps a fixed height by default; with this policy it fills all the space
        // the two strips below leave.
        workArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Together with the tool bar this keeps 56 + 64 = 120 pixels at the bottom clear, or 64
        // when the panel is hidden.
        panel->setFixedHeight(56);
        toolBar->setFixedHeight(64);
        shell.routeArea()->addWidget(page);
        shell.routeArea()->setCurrentWidget(page);
        shell.frame().notices().keepClearOf(panel);
        shell.frame().notices().keepClearOf(toolBar);
    }

    QRect inShell(const QWidget *widget) const
    {
        // Gives window coordinates, the same ones the bar's geometry uses, so the two can be
        // intersected directly.
        return {widget->mapTo(page->window(), QPoint()), widget->size()};
    }

    // Has to stay the first member: members are initialised in the order they are declared, and
    // the others take the page as their parent.
    QWidget *page;
    QPushButton *workArea;
    // Guarded pointers, because one test deletes these two widgets while the screen is still in
    // use.
    QPointer<QWidget> panel;
    QPointer<QWidget> toolBar;
};

// A drag across half the bar through the window, as the pointer would make it.
void swipe(AppShell &shell, NoticeBar *bar)
{
    // Sent to the window, not to the bar, so Qt picks the widget under the pointer. The drag works
    // only if the bar really lies where its geometry says and takes the press there.
    const QPoint start = bar->geometry().center();
    const QPoint end = start + QPoint(bar->width() / 2, 0);
    QTest::mousePress(shell.windowHandle(), Qt::LeftButton, {}, start);
    QTest::mouseMove(shell.windowHandle(), end);
    QTest::mouseRelease(shell.windowHandle(), Qt::LeftButton, {}, end);
}

// Waits for the bar to come to rest. The queue owns the bar and deletes it when its time is up,
// which a busy machine can reach before the bar rests: that is a failure, not a crash.
bool restsInPlace(const QPointer<NoticeBar> &bar)
{
    // The lambda refers to the caller's guarded pointer, so it sees the bar being deleted. The
    // wait then ends at once, and the last test turns it into false.
    return QTest::qWaitFor([&bar] { return !bar || bar->pos() == bar->restingPosition(); }) && bar;
}
} // namespace

class NoticesTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_frame = std::make_unique<FrameFixture>(); }
    void cleanup() { m_frame.reset(); }

    void noticesShowOneAtATimeInOrder()
    {
        NoticeQueue &queue = m_frame->notices();
        QStringList timeline;
        // Declared after the timeline and therefore destroyed before it, which cuts the
        // connections while the list they write to still exists.
        QObject listening;
        connect(&queue, &NoticeQueue::started, &listening, [&timeline](const QString &message) { timeline << "start " + message; });
        connect(&queue, &NoticeQueue::finished, &listening, [&timeline](const QString &message) { timeline << "end " + message; });

        AppSnackBarUtil::errorSnackBar(m_frame->notices(), QStringLiteral("first"));
        AppSnackBarUtil::errorSnackBar(m_frame->notices(), QStringLiteral("second"));
        AppSnackBarUtil::successSnackBar(m_frame->notices(), QStringLiteral("third"));
        QVERIFY(queue.isShowingOrWaiting());
        QCOMPARE(queue.current()->message, QStringLiteral("first"));
        // The value is read as alpha, red, green and blue, so this is an opaque red. It is the
        // background of error notices, and the offline notice below is expected to have it too.
        QCOMPARE(queue.current()->background, QColor::fromRgba(0xFFFF5252));

        QTRY_VERIFY(!queue.isShowingOrWaiting());
        // Strict alternation of start and end is what shows that no two notices overlapped.
        QCOMPARE(timeline, QStringList({"start first", "end first", "start second", "end second", "start third", "end third"}));
    }

    void theBarRestsAtTheBottomOfTheWindow()
    {
        // Long enough on screen that a busy machine cannot see it gone before it has rested.
        m_frame->notices().setTiming({10, 60000});
        AppSnackBarUtil::successSnackBar(m_frame->notices(), QStringLiteral("Saved"));
        const QPointer<NoticeBar> bar = m_frame->notices().currentBar();
        QVERIFY(bar);
        QCOMPARE(bar->message(), QStringLiteral("Saved"));
        QVERIFY(restsInPlace(bar));
        // A rectangle's bottom is its last row. In a window 600 high the bar has to end between
        // rows 561 and 599: inside the window, yet close to its lower edge.
        QVERIFY(bar->geometry().bottom() < m_frame->shell().height());
        QVERIFY(bar->geometry().bottom() > m_frame->shell().height() - 40);
    }

    void aSwipeTakesTheNoticeAwayEarly()
    {
        NoticeQueue &queue = m_frame->notices();
        queue.setTiming({10, 60000});
        AppSnackBarUtil::errorSnackBar(m_frame->notices(), QStringLiteral("swipe me"));
        AppSnackBarUtil::errorSnackBar(m_frame->notices(), QStringLiteral("next"));
        const QPointer<NoticeBar> bar = queue.currentBar();
        QVERIFY(restsInPlace(bar));

        // Events sent straight to the bar take its own coordinates, hence rect and not geometry.
        const QPoint start = bar->rect().center();
        QTest::mousePress(bar, Qt::LeftButton, {}, start);
        QTest::mouseMove(bar, start + QPoint(bar->width() / 2, 0));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(bar->width() / 2, 0));
        // The second notice was waiting in the queue, so its becoming current shows that the swipe
        // ended the first.
        QTRY_COMPARE(queue.current()->message, QStringLiteral("next"));
    }

    void aShortDragPutsTheBarBack()
    {
        NoticeQueue &queue = m_frame->notices();
        queue.setTiming({10, 60000});
        AppSnackBarUtil::errorSnackBar(m_frame->notices(), QStringLiteral("stay"));
        const QPointer<NoticeBar> bar = queue.currentBar();
        QVERIFY(restsInPlace(bar));
        const QPoint start = bar->rect().center();
        QTest::mousePress(bar, Qt::LeftButton, {}, start);
        // 20 pixels are too little to count as a swipe, unlike the half width used above.
        QTest::mouseMove(bar, start + QPoint(20, 0));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(20, 0));
        // Runs pending events, so that a removal set off by the release would have happened before
        // the checks.
        QTest::qWait(0);
        QCOMPARE(queue.current()->message, QStringLiteral("stay"));
        QCOMPARE(bar->pos(), bar->restingPosition());
    }

    void aNoticeRestsAboveTheWidgetsItKeepsClearOf_data()
    {
        QTest::addColumn<bool>("panelShown");
        QTest::newRow("stroke panel and tool bar") << true;
        QTest::newRow("tool bar alone") << false;
    }

    void aNoticeRestsAboveTheWidgetsItKeepsClearOf()
    {
        QFETCH(bool, panelShown);
        NoticeQueue &queue = m_frame->notices();
        queue.setTiming({10, 60000});
        WorkingScreen screen(m_frame->shell());
        screen.panel->setVisible(panelShown);
        QSignalSpy clicked(screen.workArea, &QPushButton::clicked);

        AppSnackBarUtil::successSnackBar(m_frame->notices(), QStringLiteral("Saved"));
        const QPointer<NoticeBar> bar = queue.currentBar();
        QVERIFY(restsInPlace(bar));
        // The upper one of the strips in view sets the limit. With the panel hidden, that is the
        // tool bar.
        const QRect below = screen.inShell(panelShown ? screen.panel : screen.toolBar);
        QVERIFY(!bar->geometry().intersects(below));
        QVERIFY(!bar->geometry().intersects(screen.inShell(screen.toolBar)));
        // Just above, not at the top of the window.
        QVERIFY2(below.top() - bar->geometry().bottom() < 30, qPrintable(QString::number(bar->geometry().bottom())));

        // The bar lies over the working area, which still takes the click.
        const QPoint onBar = bar->geometry().center();
        // Makes sure the point is over the button, since otherwise the click count would say
        // nothing about the bar letting clicks through.
        QVERIFY(screen.inShell(screen.workArea).contains(onBar));
        // Goes through the window, so that Qt decides whether the bar or the button gets the
        // click.
        QTest::mouseClick(m_frame->shell().windowHandle(), Qt::LeftButton, {}, onBar);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(queue.current()->message, QStringLiteral("Saved"));
    }

    void aNoticeRestsAtTheBottomWhenNoKeptClearWidgetShows_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("whileResting");
        QTest::newRow("hidden before") << false << false;
        QTest::newRow("deleted before") << true << false;
        QTest::newRow("hidden while resting") << false << true;
        QTest::newRow("deleted while resting") << true << true;
    }

    void aNoticeRestsAtTheBottomWhenNoKeptClearWidgetShows()
    {
        QFETCH(bool, deleted);
        QFETCH(bool, whileResting);
        NoticeQueue &queue = m_frame->notices();
        queue.setTiming({10, 60000});
        WorkingScreen screen(m_frame->shell());
        // Hiding and deleting must have the same effect: a widget that is not on screen no longer
        // holds the bar up. The loop runs over plain pointers copied beforehand, so deleting one
        // does not disturb it.
        const auto takeAway = [&] {
            for (QWidget *widget : {screen.panel.data(), screen.toolBar.data()}) {
                if (deleted)
                    delete widget;
                else
                    widget->hide();
            }
        };
        if (!whileResting)
            takeAway();
        AppSnackBarUtil::errorSnackBar(m_frame->notices(), QStringLiteral("swipe me"));
        AppSnackBarUtil::errorSnackBar(m_frame->notices(), QStringLiteral("next"));
        const QPointer<NoticeBar> bar = queue.currentBar();
        QVERIFY(restsInPlace(bar));
        if (whileResting) {
            // Confirms that the bar first rests above the 120 pixels of panel and tool bar;
            // without this, its drop to the bottom would prove nothing.
            QVERIFY(bar->geometry().bottom() < m_frame->shell().height() - 100);
            takeAway();
        }

        // The widgets may have gone after the bar came to rest, so it gets time to move down. The
        // pointer is tested first in case the bar is gone.
        QTRY_VERIFY(bar && bar->geometry().bottom() > m_frame->shell().height() - 40);
        QVERIFY(bar->geometry().bottom() < m_frame->shell().height());
        // Shows that the bar can still be taken hold of at its new place.
        swipe(m_frame->shell(), bar);
        QTRY_COMPARE(queue.current()->message, QStringLiteral("next"));
    }

    void aResizedWindowKeepsTheNoticeAboveTheToolBar_data()
    {
        QTest::addColumn<int>("slideMs");
        // With 10 ms the slide is over before the resize, with 400 ms it is still running, so its
        // target has to change on the way.
        QTest::newRow("while resting") << 10;
        QTest::newRow("while sliding in") << 400;
    }

    void aResizedWindowKeepsTheNoticeAboveTheToolBar()
    {
        QFETCH(int, slideMs);
        NoticeQueue &queue = m_frame->notices();
        queue.setTiming({slideMs, 60000});
        WorkingScreen screen(m_frame->shell());
        AppSnackBarUtil::successSnackBar(m_frame->notices(), QStringLiteral("Saved"));
        const QPointer<NoticeBar> bar = queue.currentBar();
        // A slide's animation goes away once it has ended.
        const auto slid = [&bar] { return bar && !bar->findChild<QPropertyAnimation *>(); };
        if (slideMs == 10)
            QTRY_VERIFY(slid());
        else
            QVERIFY(!slid());

        m_frame->shell().resize(900, 620);
        // The layout follows the resize through the event loop, and the positions below are valid
        // only once the page has its new size.
        QTRY_COMPARE(screen.page->size(), QSize(900, 620));
        QTRY_VERIFY(slid());
        QCOMPARE(bar->pos(), bar->restingPosition());
        const QRect panel = screen.inShell(screen.panel);
        // The tool bar takes rows 556 to 619, so the panel ends at 555 and, being 56 high, starts
        // at 500. The bar must then end between rows 471 and 499.
        QCOMPARE(panel.bottom(), 620 - 64 - 1);
        QVERIFY(!bar->geometry().intersects(panel));
        QVERIFY(panel.top() - bar->geometry().bottom() < 30);
        QCOMPARE(bar->geometry().center().x(), m_frame->shell().rect().center().x());
    }

    void checksWhileOfflineShowOneNetworkNotice()
    {
        // Long enough on screen that its colour can still be read once both checks are done.
        m_frame->notices().setTiming({10, 60000});
        m_frame->connectivity->setType(ConnectionType::None);
        QSignalSpy started(&m_frame->notices(), &NoticeQueue::started);
        QFuture<bool> newest = ErrorHandlingMixin::checkNetwork(m_frame->notices());
        // Started before the first check has been waited for, as when two lists load at the same
        // time.
        QFuture<bool> popular = ErrorHandlingMixin::checkNetwork(m_frame->notices());
        QTRY_VERIFY(newest.isFinished() && popular.isFinished());
        QCOMPARE(newest.result(), false);
        QCOMPARE(popular.result(), false);
        QCOMPARE(started.count(), 1);
        QCOMPARE(started.first().first().toString(), QStringLiteral("A Network Problem occurred. Please Check Your Network Connection!"));
        QVERIFY(m_frame->notices().current());
        QCOMPARE(m_frame->notices().current()->background, QColor::fromRgba(0xFFFF5252));
    }

    void anOfflineCheckWhileANoticeShowsQueuesNothing()
    {
        m_frame->notices().setTiming({10, 60000});
        AppSnackBarUtil::successSnackBar(m_frame->notices(), QStringLiteral("Saved"));
        m_frame->connectivity->setType(ConnectionType::None);
        // Created after the first notice was posted, so that one's start is not counted.
        QSignalSpy started(&m_frame->notices(), &NoticeQueue::started);
        QFuture<bool> check = ErrorHandlingMixin::checkNetwork(m_frame->notices());
        QTRY_VERIFY(check.isFinished());
        QCOMPARE(check.result(), false);
        // Clears the way: a network notice waiting behind this one would now start and be counted
        // by the spy.
        QVERIFY(m_frame->notices().dismissCurrent());
        QTRY_VERIFY(!m_frame->notices().isShowingOrWaiting());
        QCOMPARE(started.count(), 0);
    }

    void anyConnectionKindCounts_data()
    {
        QTest::addColumn<ConnectionType>("type");
        QTest::newRow("wifi") << ConnectionType::Wifi;
        QTest::newRow("ethernet") << ConnectionType::Ethernet;
        QTest::newRow("mobile") << ConnectionType::Mobile;
        // A virtual private network with no other kind reported is still a connection.
        QTest::newRow("virtual private network only") << ConnectionType::Vpn;
        QTest::newRow("other") << ConnectionType::Other;
    }

    void anyConnectionKindCounts()
    {
        QFETCH(ConnectionType, type);
        m_frame->connectivity->setType(type);
        QFuture<bool> check = ErrorHandlingMixin::checkNetwork(m_frame->notices());
        QTRY_VERIFY(check.isFinished());
        QCOMPARE(check.result(), true);
        // A check that succeeds must not post a notice.
        QVERIFY(!m_frame->notices().isShowingOrWaiting());
    }

    void aMissingConnectivityQueryFailsTheCheck()
    {
        // With the service gone the check can give neither answer. Its future has to carry an
        // exception instead of false, which would read as being offline.
        ServiceRegistry::instance().unregisterService(ServiceNames::connectivity);
        QFuture<bool> check = ErrorHandlingMixin::checkNetwork(m_frame->notices());
        bool failed = false;
        // The handler runs only for a failed future, so the flag stays false if the check returns
        // a result. It returns a bool because the future it continues holds one. Waiting for the
        // continuation keeps the captured flag alive until the handler is done.
        check.onFailed([&failed](const std::exception &) {
                 failed = true;
                 return false;
             })
            .waitForFinished();
        QVERIFY(failed);
        QVERIFY(!m_frame->notices().isShowingOrWaiting());
    }

private:
    std::unique_ptr<FrameFixture> m_frame;
};

QTEST_MAIN(NoticesTest)
#include "tst_notices.moc"
