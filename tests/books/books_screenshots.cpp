// Renders the book tab and the pictures of the first entry of its first book, filled from the
// sample catalogue served in-process over loopback HTTPS, to books.png and book-pictures.png:
// books_screenshots <output folder>

#include "catalogue_fixture.h"

#include "sample_catalogue_server.h"

#include "app/modules/coloring_book/views/coloring_book_view.h"
#include "app/modules/grids/lazy_grid.h"
#include "app/modules/grids/paged_picture_grid.h"
#include "app/modules/home/views/home_view.h"
#include "app/modules/home/views/widgets/tab_pages.h"
#include "app/modules/home/views/widgets/tab_strip.h"
#include "framework/core/log.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/navigator.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace {

// An upper bound for each wait; qWaitFor returns as soon as its condition holds.
constexpr int waitMs = 60000;

// Waits until grid shows its first cells with their pictures, then taps the first cell.
bool tapFirst(LazyGrid *grid)
{
    // The cell is tested for null before the pictures are, because the grid may not have made its
    // cells yet.
    if (!QTest::qWaitFor([grid] { return grid->isVisible() && grid->cell(0) && picturesSettled(grid); }, waitMs))
        return false;
    QTest::mouseClick(grid->cell(0), Qt::LeftButton, {}, grid->cell(0)->rect().center());
    return true;
}

// Looks in the page that is current at the time of the call, so wait for the route first. Null if
// that page holds no paged grid.
LazyGrid *pagedGrid(const Navigator &navigator)
{
    auto *body = navigator.currentPage()->findChild<PagedPictureGrid *>();
    return body ? body->grid() : nullptr;
}

} // namespace

// Walks from the home screen to the pictures, each step waiting for the one before it. Exits with
// 0 once both pictures are saved, 1 when a step fails or times out, and 2 for a wrong call.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        qCritical("usage: books_screenshots <output folder>");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    Log::setInfoEnabled(false);
    // Comes before the fixture and the server are made, so that it already holds for their first
    // HTTPS request.
    CatalogueFixture::trustTestCertificate();

    CatalogueFixture fixture;
    const SampleCatalogueServer server;
    if (!server.isListening())
        return 1;
    AppShell &shell = fixture.frame.shell();

    fixture.frame.navigator().toNamed(QStringLiteral("/home"));
    if (!fixture.frame.waitForRoute(QStringLiteral("/home")))
        return 1;
    auto *home = qobject_cast<HomeView *>(fixture.frame.navigator().currentPage());
    QTest::mouseClick(home->tabStrip(), Qt::LeftButton, {}, home->tabStrip()->tabRect(2).center());
    // Only the exact value 2.0 counts as arrived, so the picture is not taken before the book page
    // is fully in place.
    if (!QTest::qWaitFor([home] { return home->tabPages()->position() == 2.0; }, waitMs))
        return 1;
    LazyGrid *books = qobject_cast<ColoringBookView *>(home->tabPages()->page(2))->grid();
    if (!QTest::qWaitFor([books] { return books->isVisible() && books->count() > 0 && picturesSettled(books); }, waitMs))
        return 1;
    // Saved before the tap, which leaves this page.
    if (!shell.grab().save(output.filePath(QStringLiteral("books.png"))) || !tapFirst(books))
        return 1;

    if (!fixture.frame.waitForRoute(QStringLiteral("/coloring-book-detail")) || !tapFirst(pagedGrid(fixture.frame.navigator())))
        return 1;
    if (!fixture.frame.waitForRoute(QStringLiteral("/book-detail")))
        return 1;
    LazyGrid *pictureGrid = pagedGrid(fixture.frame.navigator());
    // The count is checked too, so that an empty grid is never what gets saved.
    if (!QTest::qWaitFor([pictureGrid] { return pictureGrid->isVisible() && pictureGrid->count() > 0 && picturesSettled(pictureGrid); }, waitMs))
        return 1;
    // Both a failed write and an unwritable folder end in exit code 1.
    return shell.grab().save(output.filePath(QStringLiteral("book-pictures.png"))) ? 0 : 1;
}
