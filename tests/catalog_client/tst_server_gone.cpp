// The road of a user whose content server goes away halfway: the sample catalogue over loopback
// HTTPS, the real routes and screens, real input. What was shown stays, the paint screen still
// opens on the bundled placeholder, and being offline is said once.
#include "catalogue_fixture.h"
#include "frame_fixture.h"
#include "sample_catalogue_server.h"

#include "app/modules/grids/image_item_widget.h"
#include "app/modules/grids/lazy_grid.h"
#include "app/modules/grids/paged_picture_grid.h"
#include "app/modules/home/views/home_view.h"
#include "app/modules/home/views/widgets/tab_strip.h"
#include "app/modules/newest_image/controllers/newest_image_controller.h"
#include "app/modules/newest_image/views/newest_image_view.h"
#include "app/modules/paint/paint_widget.h"
#include "app/modules/paint/placeholder_background.h"
#include "app/modules/popular_image/controllers/popular_image_controller.h"
#include "app/modules/popular_image/views/popular_image_view.h"
#include "app/routes/app_pages.h"
#include "config/app_config.h"
#include "framework/core/controller_registry.h"
#include "framework/core/log.h"
#include "framework/core/network_image_loader.h"
#include "framework/core/translations.h"
#include "framework/widgets/navigator.h"
#include "framework/widgets/notice_queue.h"
#include "framework/widgets/picture_view.h"

#include <scribbo.h>
#include <views/widgets/free_style_widget.h>
#include <views/widgets/scribbo_widget.h>

#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Drawing the sample pictures and loopback TLS in a sanitizer build on a busy machine.
constexpr int slowMs = 60000;

// The cells of a list's grid that are built and show their preview.
int loadedCells(LazyGrid *grid)
{
    int loaded = 0;
    for (qsizetype index = 0; index < grid->count(); ++index) {
        auto *cell = qobject_cast<ImageItemWidget *>(grid->cell(index));
        loaded += cell && cell->preview()->state() == PictureView::State::Ready ? 1 : 0;
    }
    return loaded;
}

// Waits until the list's first page is in and its first screenful of previews has loaded.
bool listShown(PagedListController &controller, LazyGrid *grid)
{
    return QTest::qWaitFor([&] { return !controller.isLoading().value() && !controller.items().isEmpty() && grid->isVisible() && loadedCells(grid) >= 4; },
                           slowMs);
}

// Scrolls the grid (to its end, or just short of it when it is there already), which asks for the
// next page, and waits for that load to end.
bool scrollAndWaitForTheNextPage(PagedListController &controller, LazyGrid *grid)
{
    QSignalSpy loadingMore(&controller.isLoadingMore(), &ObservableBase::changed);
    QScrollBar *bar = grid->verticalScrollBar();
    bar->setValue(bar->value() == bar->maximum() ? bar->maximum() - 1 : bar->maximum());
    return QTest::qWaitFor([&] { return loadingMore.count() >= 2 && !controller.isLoadingMore().value(); }, slowMs);
}

// A stroke of real mouse events across the middle of the canvas.
void drawStrokeOn(PaintWidget *paint)
{
    QWidget *input = paint->canvas()->canvas()->freeStyleWidget();
    const QPoint from(input->width() / 4, input->height() / 2);
    const QPoint to(input->width() * 3 / 4, input->height() / 2);
    QTest::mousePress(input, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(input, from + (to - from) * step / 8);
    QTest::mouseRelease(input, Qt::LeftButton, {}, to);
}

QImage comparable(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestServerGone : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        CatalogueFixture::trustTestCertificate();
        Log::setInfoEnabled(false);
    }

    void listsKeepWhatTheyHadAndThePaintScreenStillOpens();

private:
    HomeView *openHome(FrameFixture &frame)
    {
        frame.navigator().offAllNamed(QStringLiteral("/home"));
        return frame.waitForRoute(QStringLiteral("/home")) ? qobject_cast<HomeView *>(frame.navigator().currentPage()) : nullptr;
    }
};

void TestServerGone::listsKeepWhatTheyHadAndThePaintScreenStillOpens()
{
    FrameFixture frame;
    // Notices stay long enough that every check of this road meets the one already showing.
    frame.notices().setTiming({10, 600000});
    auto server = std::make_unique<SampleCatalogueServer>();
    QVERIFY(server->isListening());
    frame.navigator().setRoutes(AppPages::routes());
    const QImage bundled = comparable(PlaceholderBackground::bundled());
    QVERIFY(!bundled.isNull());
    QSignalSpy notices(&frame.notices(), &NoticeQueue::started);

    // Both lists load while the server is there.
    HomeView *home = openHome(frame);
    QVERIFY(home);
    NewestImageController &newest = frame.controllers().find<NewestImageController>();
    LazyGrid *newestGrid = home->findChild<NewestImageView *>()->body()->grid();
    QVERIFY(listShown(newest, newestGrid));
    QTest::mouseClick(home->tabStrip(), Qt::LeftButton, {}, home->tabStrip()->tabRect(1).center());
    QTRY_VERIFY(home->findChild<PopularImageView *>());
    PopularImageController &popular = frame.controllers().find<PopularImageController>();
    LazyGrid *popularGrid = home->findChild<PopularImageView *>()->body()->grid();
    QVERIFY(listShown(popular, popularGrid));
    const qsizetype newestHad = newest.items().size();
    const qsizetype popularHad = popular.items().size();
    const int popularShown = loadedCells(popularGrid);

    // The server goes away while the network stays: a further page fails and the list keeps
    // its entries and its pictures, without a word about the network.
    server->stop();
    QVERIFY(scrollAndWaitForTheNextPage(popular, popularGrid));
    QCOMPARE(popular.items().size(), popularHad);
    QCOMPARE(popularGrid->count(), popularHad);
    QVERIFY(notices.isEmpty());

    // The connectivity service reports no connection: the next loads of both lists say so once.
    frame.connectivity->setType(Connectivity::ConnectionType::None);
    QVERIFY(scrollAndWaitForTheNextPage(popular, popularGrid));
    QTest::mouseClick(home->tabStrip(), Qt::LeftButton, {}, home->tabStrip()->tabRect(0).center());
    QTRY_VERIFY(newestGrid->isVisible());
    QVERIFY(scrollAndWaitForTheNextPage(newest, newestGrid));
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().toString(), translate(QStringLiteral("networkError")));
    // Nothing waits behind it either.
    QVERIFY(frame.notices().dismissCurrent());
    QTRY_VERIFY(!frame.notices().isShowingOrWaiting());
    QCOMPARE(notices.count(), 1);
    QCOMPARE(newest.items().size(), newestHad);
    QCOMPARE(newestGrid->count(), newestHad);
    QCOMPARE(popular.items().size(), popularHad);
    // Cells scrolled to meanwhile may have found their previews in the cache; none lost its own.
    QVERIFY(loadedCells(popularGrid) >= popularShown);

    // A picture still opens, on the placeholder bundled with the program.
    newestGrid->verticalScrollBar()->setValue(0);
    auto *cell = qobject_cast<ImageItemWidget *>(newestGrid->cell(0));
    QVERIFY(cell);
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    QVERIFY(frame.waitForRoute(QStringLiteral("/PaintWidget")));
    const QPointer<PaintWidget> paint = qobject_cast<PaintWidget *>(frame.navigator().currentPage());
    QVERIFY(QTest::qWaitFor([&paint] { return paint && paint->canvas(); }, slowMs));
    QCOMPARE(comparable(paint->backgroundImage()), bundled);
    drawStrokeOn(paint);
    QCOMPARE(paint->controller().value().drawables().size(), 1);
    frame.navigator().reset();
}

QTEST_MAIN(TestServerGone)
#include "tst_server_gone.moc"
