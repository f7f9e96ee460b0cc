/*
 * Drives the picture grids as a user would, by scrolling, tapping and typing, against a server
 * whose answers the test controls. LazyGrid is first tested alone, then inside the newest tab and
 * the search page with the application's navigation. Answers are set before a page opens, because
 * opening it already sends requests. Held answers freeze a loading state so it can be checked, and
 * release() lets it go on. Network results arrive through the event loop and are therefore awaited
 * with the QTRY macros, while effects of direct calls are checked at once.
 */
#include "catalogue_fixture.h"

#include "app/modules/newest_image/controllers/newest_image_controller.h"
#include "app/modules/newest_image/views/newest_image_view.h"
#include "app/modules/search/controllers/search_controller.h"
#include "app/modules/search/views/search_view.h"
#include "app/modules/widgets/image_item_widget.h"
#include "app/modules/widgets/lazy_grid.h"
#include "app/modules/widgets/paged_picture_grid.h"
#include "app/modules/widgets/paint_widget.h"
#include "app/modules/widgets/shimmer_load_widget.h"
#include "framework/app_shell.h"
#include "framework/controller_registry.h"
#include "framework/log.h"
#include "framework/navigator.h"
#include "framework/network_image_loader.h"
#include "framework/notice_queue.h"
#include "framework/picture_view.h"
#include "framework/spinner.h"
#include "framework/translations.h"

#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {

constexpr int networkTimeoutMs = 30000;

// One notch is 120 units, and negative values scroll down, so 3 steps send -360. sendEvent()
// delivers directly, so the scrolling has been handled when this returns.
void wheel(QWidget *target, int steps)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), {}, {0, -120 * steps}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

class TestPictureGrids : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        CatalogueFixture::trustTestCertificate();
        Log::setInfoEnabled(false);
    }
    // A new server for each test and data row, so answers, recorded requests and held connections
    // do not carry over.
    void init() { m_fixture = std::make_unique<CatalogueFixture>(); }
    // A test that leaves a preview held on the current page makes this wait run to its limit.
    void cleanup()
    {
        // Picture views go with the routes; let their loads end first.
        if (QWidget *page = Navigator::instance().currentPage())
            QTRY_VERIFY_WITH_TIMEOUT(picturesSettled(page), networkTimeoutMs);
        m_fixture.reset();
    }

    void lazyGridBuildsOnlyRowsInView();
    void newestTabBuildsVisibleRowsAndLoadsOnScroll();
    void tappingAPicture_data();
    void tappingAPicture();
    void searchPage_data();
    void searchPage();
    void newSearchDropsCellsWhosePreviewsStillLoad();

private:
    CannedHttpsServer &server() { return m_fixture->server; }
    // The test server has no pictures, so previews from it fail fast.
    QString origin() { return QStringLiteral("https://") + server().address(); }
    NewestImageView *openNewestTab();

    std::unique_ptr<CatalogueFixture> m_fixture;
};

// Returns null if the route is not reached in time, so callers check it first.
NewestImageView *TestPictureGrids::openNewestTab()
{
    Navigator::instance().toNamed(QStringLiteral("/home"));
    if (!m_fixture->frame.waitForRoute(QStringLiteral("/home")))
        return nullptr;
    return Navigator::instance().currentPage()->findChild<NewestImageView *>();
}

void TestPictureGrids::lazyGridBuildsOnlyRowsInView()
{
    // Records each call to the cell factory, so a cell built twice or out of order would show in
    // the comparisons.
    QList<qsizetype> built;
    LazyGrid grid([&built](qsizetype index) {
        built.append(index);
        return new QWidget;
    });
    grid.setColumns(4);
    grid.resize(400, 600);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    // Exactly the rows that touch the viewport are built.
    grid.setCount(5000);
    const QRect view = grid.viewport()->rect();
    // Works out the expected cells from the grid's geometry. cellRect() follows the scroll
    // position, so the same check serves at the top and at the end.
    auto rowsInView = [&] {
        QList<qsizetype> indices;
        for (qsizetype index = 0; index < grid.count(); ++index) {
            if (grid.cellRect(index).intersects(view))
                indices.append(index);
        }
        return indices;
    };
    const QList<qsizetype> first = rowsInView();
    QCOMPARE(built, first);
    QVERIFY(first.size() % 4 == 0 && first.size() < 40);
    // QRect::bottom() is the last pixel inside, hence the 1 before the gap of 8: a cell that ends
    // at 107 is followed by one starting at 116.
    QCOMPARE(grid.cellRect(4).top(), grid.cellRect(0).bottom() + 1 + 8);
    QCOMPARE(grid.cellRect(1).left(), grid.cellRect(0).right() + 1 + 8);

    // Jumps straight to the end; the rows skipped on the way never touch the viewport and must not
    // be built.
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    const QList<qsizetype> last = rowsInView();
    QCOMPARE(built, first + last);
    QCOMPARE(last.last(), 4999);
    QVERIFY(grid.cell(4999)->isVisible());
    // A cell scrolled out of view is hidden but still exists.
    QVERIFY(!grid.cell(0)->isVisible());
    QCOMPARE(grid.cellRect(4999).bottom(), view.bottom() - 8);

    // Growing keeps what was built; a reset drops it.
    grid.setCount(5004);
    // Nothing new is built: the last row ended 8 pixels above the bottom edge, so after the gap of
    // 8 the added row starts just below the view.
    QCOMPARE(grid.builtCount(), built.size());
    grid.reset(3);
    // Three cells fit in the first row, so all of them are in view and built anew.
    QCOMPARE(grid.builtCount(), 3);
    QCOMPARE(grid.verticalScrollBar()->value(), 0);
}

void TestPictureGrids::newestTabBuildsVisibleRowsAndLoadsOnScroll()
{
    QList<qint64> first;
    for (qint64 id = 1; id <= 60; ++id)
        first.append(id);
    // Both pages are held, so the placeholder and later the spinner can be seen before their
    // answers arrive.
    server().setAnswer(QStringLiteral("/api/v1/coloring_images?page=1"), {200, CatalogueJson::page(2, first, QStringLiteral("coloring_images"), origin()), true});
    // This page gives no page count; its four pictures must still be added to the 60.
    server().setAnswer(QStringLiteral("/api/v1/coloring_images?page=2"),
                       {200, CatalogueJson::page(std::nullopt, {61, 62, 63, 64}, QStringLiteral("coloring_images"), origin()), true});
    QSignalSpy requested(&server(), &CannedHttpsServer::requested);

    NewestImageView *view = openNewestTab();
    QVERIFY(view);
    PagedPictureGrid *body = view->body();
    QVERIFY(body->placeholder()->isVisible());
    QVERIFY(!body->grid()->isVisible());
    QVERIFY(requested.wait(networkTimeoutMs));

    QVERIFY(server().release(QStringLiteral("/api/v1/coloring_images?page=1")));
    QTRY_VERIFY_WITH_TIMEOUT(body->grid()->isVisible(), networkTimeoutMs);
    LazyGrid *grid = body->grid();
    QVERIFY(!body->placeholder()->isVisible());
    QCOMPARE(grid->count(), 60);
    QCOMPARE(grid->columns(), 4);
    // Only the rows on screen are built, whole rows at a time.
    const qsizetype built = grid->builtCount();
    // At least one whole row is built, but not all 60 cells.
    QVERIFY2(built >= 4 && built < 60 && built % 4 == 0, qPrintable(QString::number(built)));
    QWidget *cell = grid->cell(0);
    QVERIFY(cell && cell->isVisible());
    // Width to height is 0.8, as in 160 by 200; the tolerance allows for rounding to whole pixels.
    QVERIFY(qAbs(double(cell->width()) / cell->height() - 0.8) < 0.01);
    QCOMPARE(cell->geometry().right() < grid->cell(1)->geometry().left(), true);
    QCOMPARE(qobject_cast<ImageItemWidget *>(cell)->image().id(), 1);

    // A real wheel turn scrolls the grid, which asks for the next page; its spinner shows meanwhile.
    wheel(grid->viewport(), 3);
    QVERIFY(grid->verticalScrollBar()->value() > 0);
    QTRY_VERIFY_WITH_TIMEOUT(server().requests().contains(QStringLiteral("/api/v1/coloring_images?page=2")), networkTimeoutMs);
    // Page 2 has been requested but is still held, so the spinner must be showing.
    QVERIFY(body->moreSpinner()->isVisible());
    QVERIFY(grid->builtCount() > built);

    QVERIFY(server().release(QStringLiteral("/api/v1/coloring_images?page=2")));
    QTRY_VERIFY_WITH_TIMEOUT(!body->moreSpinner()->isVisible(), networkTimeoutMs);
    QCOMPARE(grid->count(), 64);
    // Cells 60 to 63 form the sixteenth row, which has to be scrolled into view before it is
    // built.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    QVERIFY(grid->cell(63) && grid->cell(63)->isVisible());
    QVERIFY(!grid->cell(0)->isVisible());
}

void TestPictureGrids::tappingAPicture_data()
{
    QTest::addColumn<bool>("hasLineArt");
    QTest::newRow("without line art") << false;
    QTest::newRow("with line art") << true;
}

void TestPictureGrids::tappingAPicture()
{
    QFETCH(bool, hasLineArt);
    // No answer is set for this address. The paint screen opens all the same, since the tap
    // depends on the address being non-empty.
    const QByteArray lineArt = hasLineArt ? "\"https://" + server().address().toLatin1() + "/line/7.png\"" : "\"\"";
    // Written by hand because CatalogueJson::picture() always fills in a line art address.
    const QByteArray body = "{\"pagination\":{\"total_pages\":1},\"coloring_images\":[{\"id\":7,\"name\":\"Seven\",\"image_url\":\"\","
                            "\"coloring_url\":" + lineArt + ",\"created_at\":\"a\",\"updated_at\":\"b\"}]}";
    server().setAnswer(QStringLiteral("/api/v1/coloring_images?page=1"), {200, body});
    NewestImageView *view = openNewestTab();
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(view->body()->grid()->isVisible(), networkTimeoutMs);
    auto *cell = qobject_cast<ImageItemWidget *>(view->body()->grid()->cell(0));
    QVERIFY(cell);
    // An empty preview address shows the error mark, and the cell still opens.
    QTRY_COMPARE(cell->preview()->state(), PictureView::State::Failed);

    // Started after the page has loaded, so that it counts notices from the tap onwards.
    QSignalSpy notices(&NoticeQueue::instance(), &NoticeQueue::started);
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    if (!hasLineArt) {
        QTRY_COMPARE(notices.count(), 1);
        QCOMPARE(notices.first().first().toString(), translate(QStringLiteral("coloringNotFound")));
        QCOMPARE(NoticeQueue::instance().current()->background, QColor::fromRgba(0xFF448AFF));
        // The route is unchanged and nothing is queued: the tap was turned down, not merely
        // delayed.
        QVERIFY(!Navigator::instance().hasPendingOperations());
        QCOMPARE(Navigator::instance().currentRoute(), QStringLiteral("/home"));
        return;
    }
    // The paint screen replaces the home route, whose controllers go with it.
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/PaintWidget")));
    // A single name in the list shows that the home route was replaced and not covered.
    QCOMPARE(Navigator::instance().routeNames(), QStringList{QStringLiteral("/PaintWidget")});
    auto *paint = qobject_cast<PaintWidget *>(Navigator::instance().currentPage());
    QVERIFY(paint);
    QCOMPARE(paint->imageId(), 7);
    QVERIFY(!ControllerRegistry::instance().isRegistered<NewestImageController>());
    QCOMPARE(notices.count(), 0);
}

void TestPictureGrids::searchPage_data()
{
    QTest::addColumn<int>("shorterSide");
    QTest::addColumn<int>("columns");
    // 599 and 600 lie on either side of the limit between two and three columns.
    QTest::newRow("phone") << 599 << 2;
    QTest::newRow("tablet") << 600 << 3;
}

void TestPictureGrids::searchPage()
{
    QFETCH(int, shorterSide);
    QFETCH(int, columns);
    // A height of 900 keeps the width the shorter side in both rows.
    m_fixture->frame.shell().resize(shorterSide, 900);
    const QString prefix = QStringLiteral("/api/v1/coloring_images/search?page=1&q=");
    // Each prefix of "cat" has its own ids and count, so the five pictures starting at id 6 can
    // come from the full word alone.
    server().setAnswer(prefix + "c", {200, CatalogueJson::page(1, {1, 2, 3}, QStringLiteral("coloring_images"), origin())});
    server().setAnswer(prefix + "ca", {200, CatalogueJson::page(1, {4, 5}, QStringLiteral("coloring_images"), origin())});
    server().setAnswer(prefix + "cat", {200, CatalogueJson::page(1, {6, 7, 8, 9, 10}, QStringLiteral("coloring_images"), origin()), true});

    Navigator::instance().toNamed(QStringLiteral("/search"));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/search")));
    auto *view = qobject_cast<SearchView *>(Navigator::instance().currentPage());
    QVERIFY(view);
    QCOMPARE(view->field()->placeholderText(), QStringLiteral("Search..."));
    QTRY_VERIFY(view->field()->hasFocus());
    // Nothing is shown before the first letter.
    QCOMPARE(view->body()->grid()->count(), 0);
    QVERIFY(server().requests().isEmpty());

    QTest::keyClicks(view->field(), QStringLiteral("cat"));
    QCOMPARE(findController<SearchController>().searchTextController().value(), QStringLiteral("cat"));
    QVERIFY(view->body()->placeholder()->isVisible());
    QCOMPARE(view->body()->placeholder()->columns(), columns);
    // release() finds a request only after it has arrived, so all three are awaited first.
    QTRY_COMPARE_WITH_TIMEOUT(server().requests().size(), 3, networkTimeoutMs);
    QVERIFY(server().release(prefix + "cat"));

    LazyGrid *grid = view->body()->grid();
    QTRY_VERIFY_WITH_TIMEOUT(grid->isVisible(), networkTimeoutMs);
    QCOMPARE(grid->columns(), columns);
    QCOMPARE(grid->count(), 5);
    QCOMPARE(qobject_cast<ImageItemWidget *>(grid->cell(0))->image().id(), 6);
    // The cell at index "columns" is the first of the second row: with 3 columns, cell 3 lies
    // below cell 0.
    QCOMPARE(grid->cell(columns)->geometry().top() > grid->cell(0)->geometry().bottom(), true);
}

void TestPictureGrids::newSearchDropsCellsWhosePreviewsStillLoad()
{
    const QString prefix = QStringLiteral("/api/v1/coloring_images/search?page=1&q=");
    server().setAnswer(prefix + "c", {200, CatalogueJson::page(1, {1, 2}, QStringLiteral("coloring_images"), origin())});
    // An empty result, so any cell seen after the second letter would be left over from the first.
    server().setAnswer(prefix + "cx", {200, CatalogueJson::page(1, {})});
    server().setAnswer(QStringLiteral("/pictures/1.png"), {404, {}, true});
    server().setAnswer(QStringLiteral("/pictures/2.png"), {404, {}, true});

    Navigator::instance().toNamed(QStringLiteral("/search"));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/search")));
    auto *view = qobject_cast<SearchView *>(Navigator::instance().currentPage());
    QVERIFY(view);
    QTest::keyClicks(view->field(), QStringLiteral("c"));
    // Waits for the cells and then for their preview requests, so that both loads are under way
    // when the next letter is typed.
    QTRY_COMPARE_WITH_TIMEOUT(view->body()->grid()->builtCount(), 2, networkTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(server().requests().contains(QStringLiteral("/pictures/1.png"))
                                 && server().requests().contains(QStringLiteral("/pictures/2.png")),
                             networkTimeoutMs);

    // The next letter empties the grid while both previews are on their way.
    QTest::keyClicks(view->field(), QStringLiteral("x"));
    // Checked without waiting: the cells go with the key press, not with the answer to the new
    // search.
    QCOMPARE(view->body()->grid()->builtCount(), 0);
    // The picture loader's own network manager. Its finished signal shows that the client has
    // received an answer, which release() alone does not.
    auto *pictureNetwork = NetworkImageLoader::instance().findChild<QNetworkAccessManager *>();
    QVERIFY(pictureNetwork);
    // Set up before the releases so that neither answer is missed.
    QSignalSpy answered(pictureNetwork, &QNetworkAccessManager::finished);
    QVERIFY(server().release(QStringLiteral("/pictures/1.png")));
    QVERIFY(server().release(QStringLiteral("/pictures/2.png")));
    QTRY_COMPARE_WITH_TIMEOUT(answered.count(), 2, networkTimeoutMs);
    // The loads' continuations run on later turns; the dropped cells must not be reached.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::sendPostedEvents();
    QVERIFY(!findController<SearchController>().isLoading().value());
    QCOMPARE(view->body()->grid()->count(), 0);
}

QTEST_MAIN(TestPictureGrids)
#include "tst_picture_grids.moc"
