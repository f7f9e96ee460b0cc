/*
 * Drives the book screens with simulated taps against a local HTTPS server that gives canned
 * answers. Each test first sets the answers for the request targets it will cause, then opens the
 * book tab and follows the taps from screen to screen, checking the routes, arguments, titles and
 * grids on the way. Pages load asynchronously, so a grid must be visible and filled before one of
 * its cells is tapped. Each test gets its own fixture, which holds both the server and the
 * application frame.
 */
#include "catalogue_fixture.h"

#include "app/modules/book_detail/views/book_detail_view.h"
#include "app/modules/coloring_book/views/coloring_book_view.h"
#include "app/modules/coloring_book_detail/controllers/coloring_book_detail_controller.h"
#include "app/modules/coloring_book_detail/views/coloring_book_detail_view.h"
#include "app/modules/grids/book_card.h"
#include "app/modules/grids/book_page_frame.h"
#include "app/modules/grids/image_item_widget.h"
#include "app/modules/grids/lazy_grid.h"
#include "app/modules/grids/paged_picture_grid.h"
#include "app/modules/grids/shimmer_load_widget.h"
#include "app/modules/home/views/home_view.h"
#include "app/modules/home/views/widgets/tab_pages.h"
#include "app/modules/home/views/widgets/tab_strip.h"
#include "app/modules/paint/leave_dialog.h"
#include "app/modules/paint/paint_widget.h"
#include "app/modules/widgets/app_bar.h"
#include "framework/core/controller_registry.h"
#include "framework/core/log.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/dialog_layer.h"
#include "framework/widgets/navigator.h"
#include "framework/widgets/picture_view.h"

#include <views/widgets/free_style_widget.h>
#include <views/widgets/scribbo_widget.h>

#include <scribbo.h>

#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace {

// An upper bound for checks that wait on a request; they go on as soon as the condition holds.
constexpr int networkTimeoutMs = 30000;
// Has no page query, unlike the entry and picture targets below, which must be spelled with
// ?page=1 to match.
const QString booksTarget = QStringLiteral("/api/v1/coloring_books");

// One book as the content server writes it; imageUrl is written as given (null included).
QByteArray book(qint64 id, const QString &name, const QByteArray &imageUrl)
{
    // The name goes in without JSON escaping, so it must hold no quote or backslash. imageUrl must
    // bring its own quotes: the two characters "" give an empty address, while the bare word null
    // gives a JSON null.
    return "{\"id\":" + QByteArray::number(id) + ",\"name\":\"" + name.toUtf8() + "\",\"image_url\":" + imageUrl
        + ",\"coloring_url\":\"\",\"created_at\":\"2024-03-01T10:00:00.000Z\",\"updated_at\":\"2024-03-02T10:00:00.000Z\"}";
}

// The same body serves for the list of books and for the entries of one book. With a total of 1 it
// begins {"pagination":{"total_pages":1},"coloring_books":[ and without one the pagination object
// is left out altogether.
QByteArray books(const QByteArrayList &entries, std::optional<int> totalPages = std::nullopt)
{
    QByteArray body = "{";
    if (totalPages)
        body += "\"pagination\":{\"total_pages\":" + QByteArray::number(*totalPages) + "},";
    return body + "\"coloring_books\":[" + entries.join(',') + "]}";
}

// Null if there is no such cell or it is not a book card, as qobject_cast passes null through.
BookCard *bookCard(LazyGrid *grid, qsizetype index)
{
    return qobject_cast<BookCard *>(grid->cell(index));
}

void tap(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

class TestBookScreens : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first init(), as these settings are made through static calls and not
    // on a fixture.
    void initTestCase()
    {
        CatalogueFixture::trustTestCertificate();
        Log::setInfoEnabled(false);
    }
    // A new fixture for each test, so answers, recorded requests and open routes do not carry
    // over. The request count checked below relies on this.
    void init() { m_fixture = std::make_unique<CatalogueFixture>(); }
    void cleanup()
    {
        // Lets the loads of the last page finish while the server still exists, since the reset
        // below destroys both.
        if (QWidget *page = m_fixture->frame.navigator().currentPage())
            QTRY_VERIFY_WITH_TIMEOUT(picturesSettled(page), networkTimeoutMs);
        m_fixture.reset();
    }

    void bookTabShowsCoversAndNames();
    void booksOpenTheirEntriesAndEntriesTheirPictures();
    void leavingAPictureReturnsToTheListItWasOpenedFrom();

private:
    CannedHttpsServer &server() { return m_fixture->server; }
    // Opens the home screen's book tab with a tap on its strip.
    ColoringBookView *openBookTab();

    // Set from init() to cleanup(), so the tests and helpers use it without a null check.
    std::unique_ptr<CatalogueFixture> m_fixture;
};

// Returns null on failure instead of using QVERIFY, which can only leave a function that returns
// nothing. Callers must check the result.
ColoringBookView *TestBookScreens::openBookTab()
{
    m_fixture->frame.navigator().toNamed(QStringLiteral("/home"));
    if (!m_fixture->frame.waitForRoute(QStringLiteral("/home")))
        return nullptr;
    auto *home = qobject_cast<HomeView *>(m_fixture->frame.navigator().currentPage());
    QTest::mouseClick(home->tabStrip(), Qt::LeftButton, {}, home->tabStrip()->tabRect(2).center());
    if (!QTest::qWaitFor([home] { return home->tabPages()->position() == 2.0; }))
        return nullptr;
    // The same index as the tab that was tapped; null if the page is of another type.
    return qobject_cast<ColoringBookView *>(home->tabPages()->page(2));
}

void TestBookScreens::bookTabShowsCoversAndNames()
{
    // Points the third cover at this same server, so that its request can be seen among the
    // recorded ones.
    const QString origin = QStringLiteral("https://") + server().address();
    const QString longName = QStringLiteral("Animals of the forest, the sea and the mountains, with their young ones");
    // The three books cover a null address, an empty one and a real one. The closing true holds
    // the answer back until release(), which gives the test time to see the placeholder.
    server().setAnswer(booksTarget, {200,
                                     books({book(1, QStringLiteral("Farm"), "null"), book(2, longName, "\"\""),
                                            book(3, QStringLiteral("Sea"), '"' + origin.toUtf8() + "/covers/3.png\"")}),
                                     true});

    ColoringBookView *view = openBookTab();
    QVERIFY(view);
    QVERIFY(view->placeholder()->isVisible());
    // The answer can only be released to a request that has arrived, so wait for it first.
    QTRY_VERIFY_WITH_TIMEOUT(server().requests().contains(booksTarget), networkTimeoutMs);
    QVERIFY(server().release(booksTarget));
    LazyGrid *grid = view->grid();
    QTRY_VERIFY_WITH_TIMEOUT(grid->isVisible(), networkTimeoutMs);
    QVERIFY(!view->placeholder()->isVisible());
    QCOMPARE(grid->columns(), 4);
    QCOMPARE(grid->count(), 3);
    BookCard *farm = bookCard(grid, 0);
    QVERIFY(farm && farm->isVisible());
    // The cast avoids integer division, which would give 0. A card of 200 by 250 gives exactly
    // 0.8; the tolerance leaves room for sizes rounded to whole pixels.
    QVERIFY(qAbs(double(farm->width()) / farm->height() - 0.8) < 0.01);

    // Without a cover address (null or empty) the card shows the bundled default cover.
    const QImage defaultCover = QImage(QStringLiteral(":/assets/images/default_image.png")).convertToFormat(QImage::Format_ARGB32);
    // Without this, a missing resource could pass as two equal null images. Both sides are
    // converted to one format because QImage treats images of different formats as unequal.
    QVERIFY(!defaultCover.isNull());
    for (BookCard *card : {farm, bookCard(grid, 1)}) {
        QCOMPARE(card->cover()->state(), PictureView::State::Ready);
        QCOMPARE(card->cover()->image().convertToFormat(QImage::Format_ARGB32), defaultCover);
    }
    // A cover that cannot be downloaded shows the error mark.
    QTRY_COMPARE_WITH_TIMEOUT(bookCard(grid, 2)->cover()->state(), PictureView::State::Failed, networkTimeoutMs);
    // Shows that the error mark follows a real request, for which no answer was set.
    QVERIFY(server().requests().contains(QStringLiteral("/covers/3.png")));

    // A name too long for the card is cut with an ellipsis; a short one is shown whole.
    const QString cut = bookCard(grid, 1)->shownName();
    // The character 0x2026 is the ellipsis. Where the cut falls depends on font and card width, so
    // the test asks only that the text is shorter and, without its last character, still begins
    // the full name.
    QVERIFY2(cut.endsWith(QChar(0x2026)) && cut.size() < longName.size(), qPrintable(cut));
    QVERIFY(longName.startsWith(cut.chopped(1)));
    QCOMPARE(bookCard(grid, 2)->shownName(), QStringLiteral("Sea"));
}

void TestBookScreens::booksOpenTheirEntriesAndEntriesTheirPictures()
{
    const QString entriesTarget = QStringLiteral("/api/v1/coloring_books/5?page=1");
    // Book 5 comes second, so tapping it shows that the card's own id is used and not simply the
    // first one.
    server().setAnswer(booksTarget, {200, books({book(4, QStringLiteral("Vehicles"), "null"), book(5, QStringLiteral("Animals"), "null")})});
    // Only page 1 has an answer, and the total of 1 says that there are no more.
    server().setAnswer(entriesTarget, {200, books({book(51, QStringLiteral("Cats"), "null"), book(52, QStringLiteral("Dogs"), "\"\"")}, 1)});
    server().setAnswer(QStringLiteral("/api/v1/coloring_books/52?page=1"), {200, CatalogueJson::page(1, {7, 8, 9})});

    ColoringBookView *bookTab = openBookTab();
    QVERIFY(bookTab);
    QTRY_COMPARE_WITH_TIMEOUT(bookTab->grid()->count(), 2, networkTimeoutMs);
    QTRY_VERIFY(bookTab->grid()->isVisible());

    // A book opens its entries, titled with its name.
    tap(bookCard(bookTab->grid(), 1));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/coloring-book-detail")));
    // The whole map is compared, so a missing or an extra argument fails as well.
    const QVariantMap bookArguments{{QStringLiteral("book_id"), 5}, {QStringLiteral("book_title"), QStringLiteral("Animals")}};
    QCOMPARE(m_fixture->frame.navigator().arguments(), bookArguments);
    // A QPointer turns null if the page is destroyed. The comparison after going back then fails,
    // where a plain pointer might match a new page at the same address.
    QPointer<ColoringBookDetailView> entries = qobject_cast<ColoringBookDetailView *>(m_fixture->frame.navigator().currentPage());
    QVERIFY(entries);
    QCOMPARE(entries->frame()->bar()->titleLabel()->text(), QStringLiteral("Animals"));
    LazyGrid *entryGrid = entries->body()->grid();
    QTRY_VERIFY_WITH_TIMEOUT(entryGrid->isVisible(), networkTimeoutMs);
    QCOMPARE(entryGrid->columns(), 4);
    QCOMPARE(entryGrid->count(), 2);
    QCOMPARE(bookCard(entryGrid, 0)->shownName(), QStringLiteral("Cats"));
    QCOMPARE(bookCard(entryGrid, 1)->book().id(), 52);

    // An entry opens its pictures, titled with the entry's name rather than the book's.
    tap(bookCard(entryGrid, 1));
    // The same argument name now carries the entry's id, 52, no longer the book's 5.
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/book-detail")));
    QCOMPARE(m_fixture->frame.navigator().arguments().value(QStringLiteral("book_id")), QVariant(52));
    auto *pictures = qobject_cast<BookDetailView *>(m_fixture->frame.navigator().currentPage());
    QVERIFY(pictures);
    QCOMPARE(pictures->frame()->bar()->titleLabel()->text(), QStringLiteral("Dogs"));
    LazyGrid *pictureGrid = pictures->body()->grid();
    QTRY_VERIFY_WITH_TIMEOUT(pictureGrid->isVisible(), networkTimeoutMs);
    QCOMPARE(pictureGrid->count(), 3);
    auto *firstPicture = qobject_cast<ImageItemWidget *>(pictureGrid->cell(0));
    QVERIFY(firstPicture);
    QCOMPARE(firstPicture->image().id(), 7);
    // Waits out the picture loads so that none is under way when Back leaves the page.
    QTRY_VERIFY_WITH_TIMEOUT(picturesSettled(pictures), networkTimeoutMs);

    // Back shows the same entries again, without asking for them anew.
    auto *back = pictures->frame()->bar()->findChild<QToolButton *>();
    QVERIFY(back);
    tap(back);
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/coloring-book-detail")));
    // The same object, so the page was kept beneath and not rebuilt. This also means that
    // entryGrid, a plain pointer into that page, is still valid for the checks that follow.
    QCOMPARE(m_fixture->frame.navigator().currentPage(), entries.data());
    QVERIFY(entryGrid->isVisible());
    QCOMPARE(entryGrid->count(), 2);
    QCOMPARE(bookCard(entryGrid, 1)->shownName(), QStringLiteral("Dogs"));
    // Counts over the whole test: one request for the first showing and none for the return.
    QCOMPARE(server().requests().count(entriesTarget), 1);
    // The controller of the entries must outlive the page that was opened above it.
    QVERIFY(m_fixture->frame.controllers().isRegistered<ColoringBookDetailController>());
}

// Book, entry, picture, a stroke and "discard": back on the entry's pictures, with the book and
// home beneath as they were. A picture opened from the newest tab and left untouched gives back a
// home, alone, never an earlier paint screen.
void TestBookScreens::leavingAPictureReturnsToTheListItWasOpenedFrom()
{
    // Single-item lists make the path plain: book 5, entry 52, then pictures 7 and 8. The fourth
    // answer feeds the first tab of the home screen at the end.
    server().setAnswer(booksTarget, {200, books({book(5, QStringLiteral("Animals"), "null")})});
    server().setAnswer(QStringLiteral("/api/v1/coloring_books/5?page=1"), {200, books({book(52, QStringLiteral("Dogs"), "null")}, 1)});
    server().setAnswer(QStringLiteral("/api/v1/coloring_books/52?page=1"), {200, CatalogueJson::page(1, {7, 8})});
    server().setAnswer(QStringLiteral("/api/v1/coloring_images?page=1"), {200, CatalogueJson::page(1, {30, 31})});
    Navigator &navigator = m_fixture->frame.navigator();

    ColoringBookView *bookTab = openBookTab();
    QVERIFY(bookTab);
    QTRY_VERIFY_WITH_TIMEOUT(bookTab->grid()->count() == 1 && bookTab->grid()->isVisible(), networkTimeoutMs);
    tap(bookCard(bookTab->grid(), 0));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/coloring-book-detail")));
    LazyGrid *entries = qobject_cast<ColoringBookDetailView *>(navigator.currentPage())->body()->grid();
    QTRY_VERIFY_WITH_TIMEOUT(entries->count() == 1 && entries->isVisible(), networkTimeoutMs);
    tap(bookCard(entries, 0));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/book-detail")));
    LazyGrid *pictures = qobject_cast<BookDetailView *>(navigator.currentPage())->body()->grid();
    QTRY_VERIFY_WITH_TIMEOUT(pictures->count() == 2 && pictures->isVisible(), networkTimeoutMs);
    tap(pictures->cell(0));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/PaintWidget")));
    // The paint screen takes the place of /book-detail and does not lie on top of it, so leaving
    // has to bring that route back.
    QCOMPARE(navigator.routeNames(), (QStringList{"/home", "/coloring-book-detail", "/PaintWidget"}));
    auto *paint = qobject_cast<PaintWidget *>(navigator.currentPage());
    QTRY_VERIFY(paint->canvas());
    // Lets events already posted, such as those for layout, reach the canvas before the stroke
    // starts.
    QCoreApplication::processEvents();
    QWidget *input = paint->canvas()->canvas()->freeStyleWidget();
    // A stroke from (30, 30) to (90, 90) changes the picture, which is what makes Back ask before
    // leaving.
    QTest::mousePress(input, Qt::LeftButton, {}, QPoint(30, 30));
    QTest::mouseMove(input, QPoint(90, 90));
    QTest::mouseRelease(input, Qt::LeftButton, {}, QPoint(90, 90));
    tap(paint->findChild<QToolButton *>(QStringLiteral("back")));
    // top() is null until the dialog is up, and the macro evaluates this expression again and
    // again, so null must be handled inside it.
    QTRY_VERIFY(qobject_cast<LeaveDialog *>(m_fixture->frame.shell().dialogLayer()->top() ? m_fixture->frame.shell().dialogLayer()->top()->content() : nullptr));
    tap(m_fixture->frame.shell().dialogLayer()->top()->content()->findChild<QPushButton *>(QStringLiteral("discard")));
    QTRY_COMPARE(navigator.routeNames(), (QStringList{"/home", "/coloring-book-detail", "/book-detail"}));
    // With nothing pending, the route list just compared is final and not a passing state.
    QVERIFY(!navigator.hasPendingOperations());
    QVERIFY(!navigator.isDialogOpen());
    // The restored page must be given the entry it was opened with, or it would show another list.
    QCOMPARE(navigator.arguments().value(QStringLiteral("book_id")), QVariant(52));
    // The route had left the stack meanwhile, so the page, its title and its grid are looked up
    // afresh.
    auto *again = qobject_cast<BookDetailView *>(navigator.currentPage());
    QVERIFY(again);
    QCOMPARE(again->frame()->bar()->titleLabel()->text(), QStringLiteral("Dogs"));
    QTRY_VERIFY_WITH_TIMEOUT(again->body()->grid()->count() == 2 && again->body()->grid()->isVisible(), networkTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(picturesSettled(again), networkTimeoutMs);

    // Back twice: the entries, then home on its first tab, the newest pictures; one of them opened
    // and left untouched gives home back, alone.
    tap(again->frame()->bar()->findChild<QToolButton *>());
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/coloring-book-detail")));
    tap(qobject_cast<ColoringBookDetailView *>(navigator.currentPage())->frame()->bar()->findChild<QToolButton *>());
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/home")));
    QCOMPARE(navigator.routeNames(), QStringList{"/home"});
    auto *home = qobject_cast<HomeView *>(navigator.currentPage());
    // Taps the first tab outright, so the rest does not depend on which tab home comes back to.
    QTest::mouseClick(home->tabStrip(), Qt::LeftButton, {}, home->tabStrip()->tabRect(0).center());
    QTRY_COMPARE(home->tabPages()->position(), 0.0);
    auto *newest = home->tabPages()->page(0)->findChild<LazyGrid *>();
    // The null checks stand first, so a missing grid or cell ends in a failed check and not a
    // crash.
    QTRY_VERIFY_WITH_TIMEOUT(newest && newest->count() == 2 && newest->cell(0) && newest->isVisible(), networkTimeoutMs);
    tap(newest->cell(0));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/PaintWidget")));
    // Home is replaced as well this time, so nothing lies beneath the paint screen and leaving
    // must open home anew.
    QCOMPARE(navigator.routeNames(), QStringList{"/PaintWidget"});
    // The variable still pointed to the first paint screen, which has been left.
    paint = qobject_cast<PaintWidget *>(navigator.currentPage());
    QTRY_VERIFY(paint->canvas());
    // No stroke was made, so Escape must leave at once, without the dialog seen earlier.
    QTest::keyClick(paint, Qt::Key_Escape);
    QTRY_COMPARE(navigator.routeNames(), QStringList{"/home"});
    QVERIFY(!navigator.isDialogOpen());
    // Searches the whole shell, hidden widgets included, so neither of the two paint screens may
    // linger.
    QCOMPARE(m_fixture->frame.shell().findChildren<PaintWidget *>().size(), 0);
}

// These tests show widgets, so they need the full QApplication that this macro sets up.
QTEST_MAIN(TestBookScreens)
#include "tst_book_screens.moc"
