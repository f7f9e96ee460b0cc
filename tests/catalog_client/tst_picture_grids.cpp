#include "catalogue_fixture.h"

#include "app/modules/grids/hint_line.h"
#include "app/modules/grids/image_item_widget.h"
#include "app/modules/grids/lazy_grid.h"
#include "app/modules/grids/paged_picture_grid.h"
#include "app/modules/grids/shimmer_load_widget.h"
#include "app/modules/home/views/home_view.h"
#include "app/modules/home/views/widgets/tab_pages.h"
#include "app/modules/home/views/widgets/tab_strip.h"
#include "app/modules/newest_image/controllers/newest_image_controller.h"
#include "app/modules/newest_image/views/newest_image_view.h"
#include "app/modules/paint/paint_widget.h"
#include "app/modules/search/controllers/search_controller.h"
#include "app/modules/search/views/search_view.h"
#include "framework/core/controller_registry.h"
#include "framework/core/log.h"
#include "framework/core/network_image_loader.h"
#include "framework/core/translations.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"
#include "framework/widgets/notice_queue.h"
#include "framework/widgets/picture_view.h"
#include "framework/widgets/spinner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int networkTimeoutMs = 30000;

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
    void init() { m_fixture = std::make_unique<CatalogueFixture>(); }
    void cleanup()
    {
        // Picture views go with the routes; let their loads end first.
        if (QWidget *page = m_fixture->frame.navigator().currentPage())
            QTRY_VERIFY_WITH_TIMEOUT(picturesSettled(page), networkTimeoutMs);
        m_fixture.reset();
    }

    void lazyGridBuildsOnlyRowsInView();
    void lazyGridKeepsTheCellsHiddenLastAsSpares();
    void lazyGridKeepsItsTopRowWhenResizedOrFocused();
    void newestTabBuildsVisibleRowsAndLoadsOnScroll();
    void newestTabLetsGoOfCellsScrolledFarAway();
    void tappingAPicture_data();
    void tappingAPicture();
    void searchPage_data();
    void searchPage();
    void gridsShowMoreColumnsOnWiderWindows_data();
    void gridsShowMoreColumnsOnWiderWindows();
    void newSearchDropsCellsWhosePreviewsStillLoad();
    void searchSaysWhatToDoUntilItFindsPictures();
    void theSearchFieldHoldsWhatTheCatalogueSearches();
    void aFailedFurtherPageOffersTryAgainAtTheGridsEnd();
    void aGridThatItsPagesDoNotFillAsksForMore();
    void leavingAPictureReturnsWhereTheListWasLeft_data();
    void leavingAPictureReturnsWhereTheListWasLeft();

private:
    CannedHttpsServer &server() { return m_fixture->server; }
    // The test server has no pictures, so previews from it fail fast.
    QString origin() { return QStringLiteral("https://") + server().address(); }
    NewestImageView *openNewestTab();

    std::unique_ptr<CatalogueFixture> m_fixture;
};

NewestImageView *TestPictureGrids::openNewestTab()
{
    m_fixture->frame.navigator().toNamed(QStringLiteral("/home"));
    if (!m_fixture->frame.waitForRoute(QStringLiteral("/home")))
        return nullptr;
    return m_fixture->frame.navigator().currentPage()->findChild<NewestImageView *>();
}

void TestPictureGrids::lazyGridBuildsOnlyRowsInView()
{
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
    QCOMPARE(grid.cellRect(4).top(), grid.cellRect(0).bottom() + 1 + 8);
    QCOMPARE(grid.cellRect(1).left(), grid.cellRect(0).right() + 1 + 8);

    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    const QList<qsizetype> last = rowsInView();
    QCOMPARE(built, first + last);
    QCOMPARE(last.last(), 4999);
    QVERIFY(grid.cell(4999)->isVisible());
    QVERIFY(!grid.cell(0)->isVisible());
    QCOMPARE(grid.cellRect(4999).bottom(), view.bottom() - 8);

    // Growing keeps what was built; a reset drops it.
    grid.setCount(5004);
    QCOMPARE(grid.builtCount(), built.size());
    grid.reset(3);
    QCOMPARE(grid.builtCount(), 3);
    QCOMPARE(grid.verticalScrollBar()->value(), 0);
}

void TestPictureGrids::lazyGridKeepsTheCellsHiddenLastAsSpares()
{
    QList<qsizetype> built;
    LazyGrid grid([&built](qsizetype index) {
        built.append(index);
        return new QWidget;
    });
    grid.setColumns(4);
    grid.resize(400, 600);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(grid.spareCells(), LazyGrid::defaultSpareCells);
    grid.setCount(400);
    // Cells are measured once the scroll bar has taken its room.
    QTRY_VERIFY(grid.viewport()->width() < grid.width());
    QScrollBar *bar = grid.verticalScrollBar();
    const int rowHeight = grid.cellRect(4).top() - grid.cellRect(0).top();
    // From a row boundary every screen shows the same number of rows.
    auto showRow = [&](int row) {
        built.clear();
        bar->setValue(row * rowHeight);
    };
    auto cellsOfRows = [](int from, int to) {
        QList<qsizetype> indices;
        for (qsizetype index = from * 4; index < to * 4; ++index)
            indices.append(index);
        return indices;
    };
    qsizetype onScreen = 0;
    for (qsizetype index = 0; index < grid.count(); ++index)
        onScreen += grid.cellRect(index).intersects(grid.viewport()->rect()) ? 1 : 0;
    QCOMPARE(grid.builtCount(), onScreen);
    QVERIFY(onScreen % 4 == 0);
    const int rows = int(onScreen / 4);
    grid.setSpareCells(onScreen);

    // A screen far down: the first screen's cells wait out of view, unchanged.
    const QPointer<QWidget> topLeft = grid.cell(0);
    showRow(30);
    QCOMPARE(built, cellsOfRows(30, 30 + rows));
    QCOMPARE(grid.cell(0), topLeft.data());
    QVERIFY(!topLeft->isVisible());
    QCOMPARE(grid.builtCount(), 2 * onScreen);

    // One more screen: the spares hidden longest make room, and their widgets go.
    const QPointer<QWidget> middle = grid.cell(30 * 4);
    showRow(60);
    QCOMPARE(grid.cell(0), nullptr);
    QCOMPARE(grid.cell(30 * 4), middle.data());
    QCOMPARE(grid.builtCount(), 2 * onScreen);
    QTRY_VERIFY(topLeft.isNull());

    // Back to a kept screen: its cells come back without being built again; then the first screen
    // is built anew, and the screen left longest ago makes room.
    showRow(30);
    QVERIFY(built.isEmpty());
    QVERIFY(middle->isVisible());
    showRow(0);
    QCOMPARE(built, cellsOfRows(0, rows));
    QCOMPARE(grid.cell(60 * 4), nullptr);
    QCOMPARE(grid.cell(30 * 4), middle.data());

    // Of the rows that leave the view at once, the farthest go first, in either direction.
    grid.setSpareCells(4);
    QCOMPARE(grid.builtCount(), onScreen + 4);
    showRow(2);
    QCOMPARE(grid.cell(0), nullptr);
    QVERIFY(grid.cell(4));
    showRow(0);
    QCOMPARE(built, cellsOfRows(0, 1));
    QCOMPARE(grid.cell(4 * (rows + 1)), nullptr);
    QVERIFY(grid.cell(4 * rows));

    // No spares at all: only what is on screen stays.
    grid.setSpareCells(0);
    QCOMPARE(grid.builtCount(), onScreen);
    showRow(1);
    QCOMPARE(grid.builtCount(), onScreen);
}

// Widened, narrowed or given the focus, the grid keeps showing the row the user had at its top.
void TestPictureGrids::lazyGridKeepsItsTopRowWhenResizedOrFocused()
{
    LazyGrid grid([](qsizetype) { return new QWidget; });
    grid.setColumns(4);
    grid.resize(480, 600);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setCount(400);
    QVERIFY(grid.scrollToTop(101));
    const auto topRowHolds = [&grid](qsizetype index) {
        const qsizetype first = grid.firstShownIndex();
        return first <= index && index < first + grid.columns() && grid.cellRect(first).top() > -grid.cellRect(first).height() / 2;
    };
    QVERIFY(topRowHolds(101));
    for (const int width : {1400, 700, 390, 1920}) {
        grid.resize(width, 600);
        QTRY_VERIFY2(topRowHolds(101), qPrintable(QStringLiteral("%1 px: %2").arg(width).arg(grid.firstShownIndex())));
    }
    // Half a row further, a click's focus takes the first whole row and scrolls nothing.
    grid.clearFocus();
    QScrollBar *bar = grid.verticalScrollBar();
    bar->setValue(bar->value() + grid.cellRect(0).height() / 2);
    const int offset = bar->value();
    grid.setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(grid.hasFocus());
    QCOMPARE(bar->value(), offset);
    QVERIFY(grid.cellRect(grid.currentIndex()).top() >= 0);
}

void TestPictureGrids::newestTabBuildsVisibleRowsAndLoadsOnScroll()
{
    QList<qint64> first;
    for (qint64 id = 1; id <= 60; ++id)
        first.append(id);
    server().setAnswer(QStringLiteral("/api/v1/coloring_images?page=1"), {200, CatalogueJson::page(2, first, QStringLiteral("coloring_images"), origin()), true});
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
    QVERIFY2(built >= 4 && built < 60 && built % 4 == 0, qPrintable(QString::number(built)));
    QWidget *cell = grid->cell(0);
    QVERIFY(cell && cell->isVisible());
    QVERIFY(qAbs(double(cell->width()) / cell->height() - 0.8) < 0.01);
    QCOMPARE(cell->geometry().right() < grid->cell(1)->geometry().left(), true);
    QCOMPARE(qobject_cast<ImageItemWidget *>(cell)->image().id(), 1);

    // A real wheel turn scrolls the grid, which asks for the next page; its spinner shows meanwhile.
    wheel(grid->viewport(), 3);
    QVERIFY(grid->verticalScrollBar()->value() > 0);
    QTRY_VERIFY_WITH_TIMEOUT(server().requests().contains(QStringLiteral("/api/v1/coloring_images?page=2")), networkTimeoutMs);
    QVERIFY(body->moreSpinner()->isVisible());
    QVERIFY(grid->builtCount() > built);

    QVERIFY(server().release(QStringLiteral("/api/v1/coloring_images?page=2")));
    QTRY_VERIFY_WITH_TIMEOUT(!body->moreSpinner()->isVisible(), networkTimeoutMs);
    QCOMPARE(grid->count(), 64);
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    QVERIFY(grid->cell(63) && grid->cell(63)->isVisible());
    QVERIFY(!grid->cell(0)->isVisible());
}

void TestPictureGrids::newestTabLetsGoOfCellsScrolledFarAway()
{
    // Ten pages. The entries of the first have pictures of their own; those of the others have no
    // preview address and show the error mark at once, which keeps the test clear of a server
    // round trip for each of them.
    constexpr int pages = 10;
    constexpr int pageSize = 24;
    for (int page = 1; page <= pages; ++page) {
        QList<qint64> ids;
        for (qint64 id = (page - 1) * pageSize + 1; id <= page * pageSize; ++id) {
            ids.append(id);
            if (page == 1)
                server().setAnswer(QStringLiteral("/pictures/%1.png").arg(id), {200, previewPng(id)});
        }
        server().setAnswer(QStringLiteral("/api/v1/coloring_images?page=%1").arg(page),
                           {200, CatalogueJson::page(pages, ids, QStringLiteral("coloring_images"), page == 1 ? origin() : QString())});
    }
    NewestImageView *view = openNewestTab();
    QVERIFY(view);
    PagedPictureGrid *body = view->body();
    LazyGrid *grid = body->grid();
    QTRY_VERIFY_WITH_TIMEOUT(grid->isVisible() && picturesSettled(view), networkTimeoutMs);
    const QPointer<PictureView> firstPreview = qobject_cast<ImageItemWidget *>(grid->cell(0))->preview();
    QCOMPARE(firstPreview->state(), PictureView::State::Ready);

    // Down to the end with the wheel, letting each screen's pictures and each page arrive.
    QScrollBar *bar = grid->verticalScrollBar();
    for (int turn = 0; turn < 100 && (grid->count() < pages * pageSize || bar->value() < bar->maximum()); ++turn) {
        // At the bottom only a change of the offset asks for the next page.
        wheel(grid->viewport(), bar->value() < bar->maximum() ? 8 : -1);
        QTRY_VERIFY_WITH_TIMEOUT(!body->moreSpinner()->isVisible() && picturesSettled(view), networkTimeoutMs);
    }
    QCOMPARE(grid->count(), pages * pageSize);
    QCOMPARE(bar->value(), bar->maximum());

    // What is on screen and the spares are alive; the cells far above are gone with their pictures.
    qsizetype onScreen = 0;
    for (qsizetype index = 0; index < grid->count(); ++index)
        onScreen += grid->cellRect(index).intersects(grid->viewport()->rect()) ? 1 : 0;
    QCOMPARE(grid->cell(0), nullptr);
    QTRY_VERIFY(firstPreview.isNull());
    const QList<PictureView *> previews = view->findChildren<PictureView *>();
    QCOMPARE(previews.size(), grid->builtCount());
    QVERIFY2(previews.size() <= onScreen + grid->spareCells(), qPrintable(QString::number(previews.size())));
    QVERIFY(std::all_of(previews.cbegin(), previews.cend(), [](const PictureView *preview) { return preview->image().isNull(); }));

    // Back at the top the first picture shows at once, from the pictures kept in memory.
    for (int turn = 0; turn < 100 && bar->value() > 0; ++turn)
        wheel(grid->viewport(), -8);
    QCOMPARE(bar->value(), 0);
    auto *first = qobject_cast<ImageItemWidget *>(grid->cell(0));
    QVERIFY(first);
    QCOMPARE(first->preview()->state(), PictureView::State::Ready);
    QCOMPARE(first->preview()->image().size(), QSize(120, 150));
    QCOMPARE(server().requests().count(QStringLiteral("/pictures/1.png")), 1);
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
    const QByteArray lineArt = hasLineArt ? "\"https://" + server().address().toLatin1() + "/line/7.png\"" : "\"\"";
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

    // The notice stays while its colour is read; the fixture's short display time may end it
    // before then on a busy machine.
    m_fixture->frame.notices().setTiming({10, 60000});
    QSignalSpy notices(&m_fixture->frame.notices(), &NoticeQueue::started);
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    if (!hasLineArt) {
        QTRY_COMPARE(notices.count(), 1);
        QCOMPARE(notices.first().first().toString(), translate(QStringLiteral("coloringNotFound")));
        QVERIFY(m_fixture->frame.notices().current());
        QCOMPARE(m_fixture->frame.notices().current()->background, QColor::fromRgba(0xFF448AFF));
        QVERIFY(!m_fixture->frame.navigator().hasPendingOperations());
        QCOMPARE(m_fixture->frame.navigator().currentRoute(), QStringLiteral("/home"));
        return;
    }
    // The paint screen replaces the home route, whose controllers go with it.
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/PaintWidget")));
    QCOMPARE(m_fixture->frame.navigator().routeNames(), QStringList{QStringLiteral("/PaintWidget")});
    auto *paint = qobject_cast<PaintWidget *>(m_fixture->frame.navigator().currentPage());
    QVERIFY(paint);
    QCOMPARE(paint->imageId(), 7);
    QVERIFY(!m_fixture->frame.controllers().isRegistered<NewestImageController>());
    QCOMPARE(notices.count(), 0);
}

void TestPictureGrids::searchPage_data()
{
    QTest::addColumn<int>("shorterSide");
    QTest::addColumn<int>("columns");
    QTest::newRow("phone") << 599 << 2;
    QTest::newRow("tablet") << 600 << 3;
}

void TestPictureGrids::searchPage()
{
    QFETCH(int, shorterSide);
    QFETCH(int, columns);
    m_fixture->frame.shell().resize(shorterSide, 900);
    const QString prefix = QStringLiteral("/api/v1/coloring_images/search?page=1&q=");
    server().setAnswer(prefix + "c", {200, CatalogueJson::page(1, {1, 2, 3}, QStringLiteral("coloring_images"), origin())});
    server().setAnswer(prefix + "ca", {200, CatalogueJson::page(1, {4, 5}, QStringLiteral("coloring_images"), origin())});
    server().setAnswer(prefix + "cat", {200, CatalogueJson::page(1, {6, 7, 8, 9, 10}, QStringLiteral("coloring_images"), origin()), true});

    m_fixture->frame.navigator().toNamed(QStringLiteral("/search"));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/search")));
    auto *view = qobject_cast<SearchView *>(m_fixture->frame.navigator().currentPage());
    QVERIFY(view);
    QCOMPARE(view->field()->placeholderText(), QStringLiteral("Search..."));
    QTRY_VERIFY(view->field()->hasFocus());
    // Nothing is shown before the first letter.
    QCOMPARE(view->body()->grid()->count(), 0);
    QVERIFY(server().requests().isEmpty());

    QTest::keyClicks(view->field(), QStringLiteral("cat"));
    QCOMPARE(m_fixture->frame.controllers().find<SearchController>().searchTextController().value(), QStringLiteral("cat"));
    QVERIFY(view->body()->placeholder()->isVisible());
    QCOMPARE(view->body()->placeholder()->columns(), columns);
    // The first letter's search, then, once it has answered, the whole text's; "ca" was
    // replaced before it could be asked for.
    QTRY_COMPARE_WITH_TIMEOUT(server().requests(), (QStringList{prefix + "c", prefix + "cat"}), networkTimeoutMs);
    QVERIFY(server().release(prefix + "cat"));

    LazyGrid *grid = view->body()->grid();
    QTRY_VERIFY_WITH_TIMEOUT(grid->isVisible(), networkTimeoutMs);
    QCOMPARE(grid->columns(), columns);
    QCOMPARE(grid->count(), 5);
    QCOMPARE(qobject_cast<ImageItemWidget *>(grid->cell(0))->image().id(), 6);
    QCOMPARE(grid->cell(columns)->geometry().top() > grid->cell(0)->geometry().bottom(), true);
}

void TestPictureGrids::gridsShowMoreColumnsOnWiderWindows_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("newest");
    QTest::addColumn<int>("search");
    QTest::newRow("phone") << 390 << 4 << 2;
    QTest::newRow("the first window") << 480 << 4 << 2;
    QTest::newRow("tablet") << 700 << 4 << 3;
    QTest::newRow("desktop") << 1400 << 6 << 6;
    QTest::newRow("full HD") << 1920 << 8 << 8;
}

// The phone's layout where the window is narrow, cells of 180 to 260 pixels where it is wide; the
// grid and its placeholder follow the window as it is resized.
void TestPictureGrids::gridsShowMoreColumnsOnWiderWindows()
{
    QFETCH(int, width);
    QFETCH(int, newest);
    QFETCH(int, search);
    QList<qint64> ids;
    for (qint64 id = 1; id <= 30; ++id)
        ids.append(id);
    const QString firstPage = QStringLiteral("/api/v1/coloring_images?page=1");
    server().setAnswer(firstPage, {200, CatalogueJson::page(1, ids, QStringLiteral("coloring_images"), origin()), true});
    server().setAnswer(QStringLiteral("/api/v1/coloring_images/search?page=1&q=c"), {200, CatalogueJson::page(1, ids, QStringLiteral("coloring_images"), origin())});
    m_fixture->frame.shell().resize(width, 900);
    NewestImageView *view = openNewestTab();
    QVERIFY(view);
    // The placeholder stands for the grid: the same columns.
    QTRY_VERIFY(view->body()->placeholder()->isVisible());
    QTRY_COMPARE(view->body()->placeholder()->columns(), newest);
    // Released once it has come: a release is not asked twice.
    QVERIFY(QTest::qWaitFor([this, &firstPage] { return server().release(firstPage); }, networkTimeoutMs));
    LazyGrid *grid = view->body()->grid();
    QTRY_VERIFY_WITH_TIMEOUT(grid->isVisible() && grid->count() == 30, networkTimeoutMs);
    QCOMPARE(grid->columns(), newest);
    QTRY_COMPARE(grid->cell(newest - 1)->geometry().top(), grid->cell(0)->geometry().top());
    QVERIFY(grid->cell(newest)->geometry().top() > grid->cell(0)->geometry().bottom());
    if (newest > 4) {
        QVERIFY2(grid->cell(0)->width() >= 180 && grid->cell(0)->width() <= 260, qPrintable(QString::number(grid->cell(0)->width())));
    }
    auto *card = qobject_cast<ImageItemWidget *>(grid->cell(0));
    QVERIFY(card && !card->toolTip().isEmpty());
    QCOMPARE(card->toolTip(), card->image().name());
    // Resized, the grid lays itself out again.
    const int other = width == 1920 ? 480 : 1920;
    m_fixture->frame.shell().resize(other, 900);
    QTRY_COMPARE(grid->columns(), other == 1920 ? 8 : 4);
    m_fixture->frame.shell().resize(width, 900);
    QTRY_COMPARE(grid->columns(), newest);

    m_fixture->frame.navigator().toNamed(QStringLiteral("/search"));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/search")));
    auto *searchView = qobject_cast<SearchView *>(m_fixture->frame.navigator().currentPage());
    QTRY_VERIFY(searchView->field()->hasFocus());
    QTest::keyClicks(searchView->field(), QStringLiteral("c"));
    LazyGrid *found = searchView->body()->grid();
    QTRY_VERIFY_WITH_TIMEOUT(found->isVisible() && found->count() == 30, networkTimeoutMs);
    QCOMPARE(found->columns(), search);
    QTRY_COMPARE(found->cell(search - 1)->geometry().top(), found->cell(0)->geometry().top());
}

void TestPictureGrids::newSearchDropsCellsWhosePreviewsStillLoad()
{
    const QString prefix = QStringLiteral("/api/v1/coloring_images/search?page=1&q=");
    server().setAnswer(prefix + "c", {200, CatalogueJson::page(1, {1, 2}, QStringLiteral("coloring_images"), origin())});
    server().setAnswer(prefix + "cx", {200, CatalogueJson::page(1, {})});
    server().setAnswer(QStringLiteral("/pictures/1.png"), {404, {}, true});
    server().setAnswer(QStringLiteral("/pictures/2.png"), {404, {}, true});

    m_fixture->frame.navigator().toNamed(QStringLiteral("/search"));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/search")));
    auto *view = qobject_cast<SearchView *>(m_fixture->frame.navigator().currentPage());
    QVERIFY(view);
    QTest::keyClicks(view->field(), QStringLiteral("c"));
    QTRY_COMPARE_WITH_TIMEOUT(view->body()->grid()->builtCount(), 2, networkTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(server().requests().contains(QStringLiteral("/pictures/1.png"))
                                 && server().requests().contains(QStringLiteral("/pictures/2.png")),
                             networkTimeoutMs);

    // The next letter empties the grid while both previews are on their way.
    QTest::keyClicks(view->field(), QStringLiteral("x"));
    QCOMPARE(view->body()->grid()->builtCount(), 0);
    auto *pictureNetwork = m_fixture->frame.frame().pictures().findChild<QNetworkAccessManager *>();
    QVERIFY(pictureNetwork);
    QSignalSpy answered(pictureNetwork, &QNetworkAccessManager::finished);
    QVERIFY(server().release(QStringLiteral("/pictures/1.png")));
    QVERIFY(server().release(QStringLiteral("/pictures/2.png")));
    QTRY_COMPARE_WITH_TIMEOUT(answered.count(), 2, networkTimeoutMs);
    // The loads' continuations run on later turns; the dropped cells must not be reached.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::sendPostedEvents();
    // The search for "cx" is answered on its own time, maybe after the previews on a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->frame.controllers().find<SearchController>().isLoading().value(), networkTimeoutMs);
    QVERIFY(server().requests().contains(prefix + "cx"));
    QCOMPARE(view->body()->grid()->count(), 0);
}

void TestPictureGrids::searchSaysWhatToDoUntilItFindsPictures()
{
    const QString prefix = QStringLiteral("/api/v1/coloring_images/search?page=1&q=");
    server().setAnswer(prefix + "z", {200, CatalogueJson::page(1, {}, QStringLiteral("coloring_images"), origin())});
    server().setAnswer(prefix + "zo", {200, CatalogueJson::page(1, {7}, QStringLiteral("coloring_images"), origin())});
    m_fixture->frame.navigator().toNamed(QStringLiteral("/search"));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/search")));
    auto *view = qobject_cast<SearchView *>(m_fixture->frame.navigator().currentPage());
    QVERIFY(view);
    QLabel *hint = view->body()->hint();

    // Before the first letter: what to type.
    QTRY_VERIFY(hint->isVisible());
    QCOMPARE(hint->text(), QStringLiteral("Type what you would like to color, for example “cat”."));

    // Nothing found: says so with the text searched for, in the language chosen.
    QTest::keyClick(view->field(), Qt::Key_Z);
    QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->frame.controllers().find<SearchController>().isLoading().value() && hint->isVisible(), networkTimeoutMs);
    QCOMPARE(hint->text(), QStringLiteral("No pictures match “z”. Try a shorter or another word."));
    m_fixture->frame.translations().updateLocale({QStringLiteral("vi"), {}, QStringLiteral("VN")});
    QCOMPARE(hint->text(), QStringLiteral("Không có tranh nào khớp với “z”. Hãy thử một từ ngắn hơn hoặc từ khác."));
    m_fixture->frame.translations().updateLocale({QStringLiteral("en"), {}, QStringLiteral("US")});

    // Found: the grid, and no line.
    QTest::keyClick(view->field(), Qt::Key_O);
    QTRY_VERIFY_WITH_TIMEOUT(view->body()->grid()->isVisible(), networkTimeoutMs);
    QCOMPARE(view->body()->grid()->count(), 1);
    QVERIFY(!hint->isVisible());
}

// The catalogue refuses searches over 200 characters; the field takes no more and says so, and
// what it holds is searched for.
void TestPictureGrids::theSearchFieldHoldsWhatTheCatalogueSearches()
{
    server().setAnswerForAll({200, CatalogueJson::page(1, {7}, QStringLiteral("coloring_images"), origin())});
    m_fixture->frame.navigator().toNamed(QStringLiteral("/search"));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/search")));
    auto *view = qobject_cast<SearchView *>(m_fixture->frame.navigator().currentPage());
    QVERIFY(view);
    auto *note = view->findChild<QLabel *>(QStringLiteral("searchTextLimit"));
    QVERIFY(note);
    QVERIFY(!note->isVisible());

    QTest::keyClicks(view->field(), QString(199, u'o'));
    QVERIFY(!note->isVisible());
    QTest::keyClicks(view->field(), QStringLiteral("wlet"));
    QCOMPARE(view->field()->text(), QString(199, u'o') + u'w');
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("A search holds at most 200 characters."));
    m_fixture->frame.translations().updateLocale({QStringLiteral("vi"), {}, QStringLiteral("VN")});
    QCOMPARE(note->text(), QStringLiteral("Nội dung tìm kiếm dài tối đa 200 ký tự."));
    m_fixture->frame.translations().updateLocale({QStringLiteral("en"), {}, QStringLiteral("US")});

    auto &search = m_fixture->frame.controllers().find<SearchController>();
    QTRY_VERIFY_WITH_TIMEOUT(!search.isLoading().value() && view->body()->grid()->count() == 1, networkTimeoutMs);
    // Typed before any answer came: the first letter's search, then the whole text's.
    const QString prefix = QStringLiteral("/api/v1/coloring_images/search?page=1&q=");
    const QStringList searches = server().requests().filter(QStringLiteral("/search?"));
    QCOMPARE(searches, (QStringList{prefix + u'o', prefix + QString(199, u'o') + u'w'}));

    view->field()->backspace();
    QVERIFY(!note->isVisible());
}

void TestPictureGrids::aFailedFurtherPageOffersTryAgainAtTheGridsEnd()
{
    const QString page1 = QStringLiteral("/api/v1/coloring_images?page=1"), page2 = QStringLiteral("/api/v1/coloring_images?page=2");
    QList<qint64> first;
    for (qint64 id = 1; id <= 40; ++id)
        first.append(id);
    server().setAnswer(page1, {200, CatalogueJson::page(2, first, QStringLiteral("coloring_images"), origin())});
    server().setAnswer(page2, {503, "{}"});
    NewestImageView *view = openNewestTab();
    QVERIFY(view);
    PagedPictureGrid *body = view->body();
    LazyGrid *grid = body->grid();
    QTRY_VERIFY_WITH_TIMEOUT(grid->isVisible() && grid->count() == 40, networkTimeoutMs);
    QVERIFY(!body->moreRetryButton()->isVisible());

    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("the server answered with status 503")));
    wheel(grid->viewport(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(body->moreRetryButton()->isVisible(), networkTimeoutMs);
    QCOMPARE(body->moreFailedLine()->text(), QStringLiteral("More pictures could not be loaded."));
    QVERIFY(!body->moreSpinner()->isVisible());
    QCOMPARE(grid->count(), 40);

    // "Try again" asks for the page that failed, not the one after it.
    server().setAnswer(page2, {200, CatalogueJson::page(std::nullopt, {41, 42}, QStringLiteral("coloring_images"), origin())});
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    QTRY_VERIFY(body->moreRetryButton()->isVisible());
    QTest::mouseClick(body->moreRetryButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(grid->count(), 42, networkTimeoutMs);
    QVERIFY(!body->moreRetryButton()->isVisible());
    QCOMPARE(server().requests().count(page2), 2);
}

// A wide window holds more than a page: with nothing to scroll, the grid asks for pages until its
// rows reach past the window or the list ends, each page once.
void TestPictureGrids::aGridThatItsPagesDoNotFillAsksForMore()
{
    auto ids = [](qint64 from, qint64 to) {
        QList<qint64> list;
        for (qint64 id = from; id <= to; ++id)
            list.append(id);
        return list;
    };
    const QString prefix = QStringLiteral("/api/v1/coloring_images?page=");
    server().setAnswer(prefix + "1", {200, CatalogueJson::page(3, ids(1, 8), QStringLiteral("coloring_images"), origin())});
    server().setAnswer(prefix + "2", {200, CatalogueJson::page(3, ids(9, 16), QStringLiteral("coloring_images"), origin())});
    server().setAnswer(prefix + "3", {200, CatalogueJson::page(3, ids(17, 20), QStringLiteral("coloring_images"), origin())});
    m_fixture->frame.shell().resize(1920, 1080);
    NewestImageView *view = openNewestTab();
    QVERIFY(view);
    LazyGrid *grid = view->body()->grid();
    QTRY_COMPARE_WITH_TIMEOUT(grid->count(), 20, networkTimeoutMs);
    QTRY_VERIFY(!view->body()->moreSpinner()->isVisible());
    QCOMPARE(grid->verticalScrollBar()->value(), 0);
    for (const char *page : {"1", "2", "3"})
        QCOMPARE(server().requests().count(prefix + page), 1);
    // The list has three pages: nothing more is asked, however often the grid is laid out again.
    const int wide = grid->viewport()->width();
    m_fixture->frame.shell().resize(1600, 1080);
    QTRY_VERIFY(grid->viewport()->width() < wide);
    QCoreApplication::processEvents();
    // An ask beyond the last page would be skipped without a request, but would count the page.
    QCOMPARE(m_fixture->frame.controllers().find<NewestImageController>().page(), 3);
    QCOMPARE(server().requests().filter(prefix).size(), 3);
}

void TestPictureGrids::leavingAPictureReturnsWhereTheListWasLeft_data()
{
    QTest::addColumn<bool>("fromSearch");
    QTest::newRow("the popular tab") << false;
    QTest::newRow("a search") << true;
}

// A picture opened from the second page of a list and left: the list's screen opens again on its
// tab or search text, reads its pages again as far as the picture, and shows it in its top row.
void TestPictureGrids::leavingAPictureReturnsWhereTheListWasLeft()
{
    QFETCH(bool, fromSearch);
    const QString prefix = fromSearch ? QStringLiteral("/api/v1/coloring_images/search?page=") : QStringLiteral("/api/v1/coloring_images/popular?page=");
    const QString query = fromSearch ? QStringLiteral("&q=cat") : QString();
    for (qint64 page = 1; page <= 3; ++page) {
        QList<qint64> ids;
        for (qint64 id = page * 100; id < page * 100 + 30; ++id)
            ids.append(id);
        server().setAnswer(prefix + QString::number(page) + query, {200, CatalogueJson::page(3, ids, QStringLiteral("coloring_images"), origin())});
    }
    server().setAnswer(QStringLiteral("/api/v1/coloring_images?page=1"), {200, CatalogueJson::page(1, {1}, QStringLiteral("coloring_images"), origin())});

    auto listShown = [this, fromSearch]() -> PagedPictureGrid * {
        QWidget *page = m_fixture->frame.navigator().currentPage();
        if (fromSearch) {
            auto *search = qobject_cast<SearchView *>(page);
            return search ? search->body() : nullptr;
        }
        auto *home = qobject_cast<HomeView *>(page);
        QWidget *tab = home ? home->tabPages()->page(1) : nullptr;
        return tab ? tab->findChild<PagedPictureGrid *>() : nullptr;
    };
    QVERIFY(openNewestTab());
    if (fromSearch) {
        m_fixture->frame.navigator().toNamed(QStringLiteral("/search"));
        QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/search")));
        auto *search = qobject_cast<SearchView *>(m_fixture->frame.navigator().currentPage());
        QTRY_VERIFY(search->field()->hasFocus());
        QTest::keyClicks(search->field(), QStringLiteral("cat"));
    } else {
        auto *home = qobject_cast<HomeView *>(m_fixture->frame.navigator().currentPage());
        QTest::mouseClick(home->tabStrip(), Qt::LeftButton, {}, home->tabStrip()->tabRect(1).center());
    }
    QTRY_VERIFY(listShown());
    LazyGrid *grid = listShown()->grid();
    QTRY_VERIFY_WITH_TIMEOUT(grid->isVisible() && grid->count() == 30, networkTimeoutMs);
    QScrollBar *bar = grid->verticalScrollBar();
    bar->setValue(bar->maximum());
    QTRY_COMPARE_WITH_TIMEOUT(grid->count(), 60, networkTimeoutMs);
    grid->scrollToTop(40);
    const qsizetype first = grid->firstShownIndex();
    QVERIFY2(first >= 30 && first <= 40, qPrintable(QString::number(first)));
    QWidget *cell = grid->cell(first);
    QVERIFY(cell && cell->isVisible());
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/PaintWidget")));
    auto *paint = qobject_cast<PaintWidget *>(m_fixture->frame.navigator().currentPage());
    QCOMPARE(paint->imageId(), 200 + first - 30);

    QTest::keyClick(paint, Qt::Key_Escape);
    const QString listRoute = fromSearch ? QStringLiteral("/search") : QStringLiteral("/home");
    QVERIFY(m_fixture->frame.waitForRoute(listRoute));
    QCOMPARE(m_fixture->frame.navigator().routeNames(), fromSearch ? (QStringList{"/home", "/search"}) : QStringList{"/home"});
    if (fromSearch)
        QCOMPARE(qobject_cast<SearchView *>(m_fixture->frame.navigator().currentPage())->field()->text(), QStringLiteral("cat"));
    else
        QTRY_COMPARE(qobject_cast<HomeView *>(m_fixture->frame.navigator().currentPage())->tabPages()->position(), 1.0);
    QTRY_VERIFY(listShown());
    LazyGrid *again = listShown()->grid();
    QTRY_VERIFY_WITH_TIMEOUT(again->isVisible() && again->count() >= 60 && again->firstShownIndex() == first, networkTimeoutMs);
    QVERIFY(again->cell(first) && again->cell(first)->isVisible());
    QCOMPARE(server().requests().count(prefix + "2" + query), 2);
}

QTEST_MAIN(TestPictureGrids)

#include "tst_picture_grids.moc"
