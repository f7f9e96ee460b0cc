#include "frame_fixture.h"

#include "app/common/mixin/error_handling_mixin.h"
#include "app/common/util/app_snack_bar_util.h"
#include "framework/app_shell.h"
#include "framework/notice_bar.h"
#include "framework/notice_queue.h"
#include "platform/service_registry.h"

#include <QSignalSpy>
#include <QTest>

using ConnectionType = Connectivity::ConnectionType;

class NoticesTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_frame = std::make_unique<FrameFixture>(); }
    void cleanup() { m_frame.reset(); }

    void noticesShowOneAtATimeInOrder()
    {
        NoticeQueue &queue = NoticeQueue::instance();
        QStringList timeline;
        QObject listening;
        connect(&queue, &NoticeQueue::started, &listening, [&timeline](const QString &message) { timeline << "start " + message; });
        connect(&queue, &NoticeQueue::finished, &listening, [&timeline](const QString &message) { timeline << "end " + message; });

        AppSnackBarUtil::errorSnackBar(QStringLiteral("first"));
        AppSnackBarUtil::errorSnackBar(QStringLiteral("second"));
        AppSnackBarUtil::successSnackBar(QStringLiteral("third"));
        QVERIFY(queue.isShowingOrWaiting());
        QCOMPARE(queue.current()->message, QStringLiteral("first"));
        QCOMPARE(queue.current()->background, QColor::fromRgba(0xFFFF5252));

        QTRY_VERIFY(!queue.isShowingOrWaiting());
        QCOMPARE(timeline, QStringList({"start first", "end first", "start second", "end second", "start third", "end third"}));
    }

    void theBarRestsAtTheBottomOfTheWindow()
    {
        AppSnackBarUtil::successSnackBar(QStringLiteral("Saved"));
        NoticeBar *bar = NoticeQueue::instance().currentBar();
        QVERIFY(bar);
        QCOMPARE(bar->message(), QStringLiteral("Saved"));
        QTRY_COMPARE(bar->pos(), bar->restingPosition());
        QVERIFY(bar->geometry().bottom() < m_frame->shell().height());
        QVERIFY(bar->geometry().bottom() > m_frame->shell().height() - 40);
    }

    void aSwipeTakesTheNoticeAwayEarly()
    {
        NoticeQueue &queue = NoticeQueue::instance();
        queue.setTiming({10, 60000});
        AppSnackBarUtil::errorSnackBar(QStringLiteral("swipe me"));
        AppSnackBarUtil::errorSnackBar(QStringLiteral("next"));
        NoticeBar *bar = queue.currentBar();
        QTRY_COMPARE(bar->pos(), bar->restingPosition());

        const QPoint start = bar->rect().center();
        QTest::mousePress(bar, Qt::LeftButton, {}, start);
        QTest::mouseMove(bar, start + QPoint(bar->width() / 2, 0));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(bar->width() / 2, 0));
        QTRY_COMPARE(queue.current()->message, QStringLiteral("next"));
    }

    void aShortDragPutsTheBarBack()
    {
        NoticeQueue &queue = NoticeQueue::instance();
        queue.setTiming({10, 60000});
        AppSnackBarUtil::errorSnackBar(QStringLiteral("stay"));
        NoticeBar *bar = queue.currentBar();
        QTRY_COMPARE(bar->pos(), bar->restingPosition());
        const QPoint start = bar->rect().center();
        QTest::mousePress(bar, Qt::LeftButton, {}, start);
        QTest::mouseMove(bar, start + QPoint(20, 0));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(20, 0));
        QTest::qWait(0);
        QCOMPARE(queue.current()->message, QStringLiteral("stay"));
        QCOMPARE(bar->pos(), bar->restingPosition());
    }

    void checksWhileOfflineShowOneNetworkNotice()
    {
        m_frame->connectivity->setType(ConnectionType::None);
        QSignalSpy started(&NoticeQueue::instance(), &NoticeQueue::started);
        QFuture<bool> newest = ErrorHandlingMixin::checkNetwork();
        QFuture<bool> popular = ErrorHandlingMixin::checkNetwork();
        QTRY_VERIFY(newest.isFinished() && popular.isFinished());
        QCOMPARE(newest.result(), false);
        QCOMPARE(popular.result(), false);
        QCOMPARE(started.count(), 1);
        QCOMPARE(started.first().first().toString(), QStringLiteral("A Network Problem occurred. Please Check Your Network Connection!"));
        QCOMPARE(NoticeQueue::instance().current()->background, QColor::fromRgba(0xFFFF5252));
    }

    void anOfflineCheckWhileANoticeShowsQueuesNothing()
    {
        NoticeQueue::instance().setTiming({10, 60000});
        AppSnackBarUtil::successSnackBar(QStringLiteral("Saved"));
        m_frame->connectivity->setType(ConnectionType::None);
        QSignalSpy started(&NoticeQueue::instance(), &NoticeQueue::started);
        QFuture<bool> check = ErrorHandlingMixin::checkNetwork();
        QTRY_VERIFY(check.isFinished());
        QCOMPARE(check.result(), false);
        QVERIFY(NoticeQueue::instance().dismissCurrent());
        QTRY_VERIFY(!NoticeQueue::instance().isShowingOrWaiting());
        QCOMPARE(started.count(), 0);
    }

    void anyConnectionKindCounts_data()
    {
        QTest::addColumn<ConnectionType>("type");
        QTest::newRow("wifi") << ConnectionType::Wifi;
        QTest::newRow("ethernet") << ConnectionType::Ethernet;
        QTest::newRow("mobile") << ConnectionType::Mobile;
        QTest::newRow("virtual private network only") << ConnectionType::Vpn;
        QTest::newRow("other") << ConnectionType::Other;
    }

    void anyConnectionKindCounts()
    {
        QFETCH(ConnectionType, type);
        m_frame->connectivity->setType(type);
        QFuture<bool> check = ErrorHandlingMixin::checkNetwork();
        QTRY_VERIFY(check.isFinished());
        QCOMPARE(check.result(), true);
        QVERIFY(!NoticeQueue::instance().isShowingOrWaiting());
    }

    void aMissingConnectivityQueryFailsTheCheck()
    {
        ServiceRegistry::instance().unregisterService(ServiceNames::connectivity);
        QFuture<bool> check = ErrorHandlingMixin::checkNetwork();
        bool failed = false;
        check.onFailed([&failed](const std::exception &) {
                 failed = true;
                 return false;
             })
            .waitForFinished();
        QVERIFY(failed);
        QVERIFY(!NoticeQueue::instance().isShowingOrWaiting());
    }

private:
    std::unique_ptr<FrameFixture> m_frame;
};

QTEST_MAIN(NoticesTest)
#include "tst_notices.moc"
