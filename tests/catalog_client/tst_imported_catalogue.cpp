// A publisher's own pictures, from their folder to a user's canvas: the folder imported into a
// SQLite catalogue, served over loopback HTTPS by the server that reads it, and browsed with the
// real routes and screens and real input.
#include "catalogue_fixture.h"
#include "filled_png.h"
#include "frame_fixture.h"

#include "api/catalog_router.h"
#include "app/modules/book_detail/views/book_detail_view.h"
#include "app/modules/coloring_book/views/coloring_book_view.h"
#include "app/modules/coloring_book_detail/views/coloring_book_detail_view.h"
#include "app/modules/grids/book_card.h"
#include "app/modules/grids/book_page_frame.h"
#include "app/modules/grids/image_item_widget.h"
#include "app/modules/grids/lazy_grid.h"
#include "app/modules/grids/paged_picture_grid.h"
#include "app/modules/home/views/home_view.h"
#include "app/modules/home/views/widgets/tab_pages.h"
#include "app/modules/home/views/widgets/tab_strip.h"
#include "app/modules/newest_image/controllers/newest_image_controller.h"
#include "app/modules/newest_image/views/newest_image_view.h"
#include "app/modules/paint/paint_widget.h"
#include "app/routes/app_pages.h"
#include "config/app_config.h"
#include "framework/core/controller_registry.h"
#include "framework/core/log.h"
#include "framework/widgets/navigator.h"
#include "framework/widgets/picture_view.h"
#include "import/catalog_import.h"
#include "server/catalog_server.h"
#include "server/tls_credentials.h"
#include "store/catalog_store.h"
#include "store/stored_catalog.h"
#include "store/stored_pictures.h"

#include <scribbo.h>
#include <views/widgets/free_style_widget.h>
#include <views/widgets/scribbo_widget.h>

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Decoding and drawing in a sanitizer build on a busy machine.
constexpr int slowMs = 60000;

// A failed QVERIFY returns only from this helper, so the caller carries on and has to check for
// the failure itself.
void write(const QString &path, const QByteArray &bytes)
{
    // QFile does not create missing directories, so the nested book folders must exist before the
    // file is opened.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A black ring on white paper, as a publisher's scanned page would be.
QByteArray ringPng()
{
    // RGB32 has no alpha channel, so transparency found later on the paint screen was not drawn
    // here. The ring has radius 200 around (300, 375) and a 12 pixel pen: black from 194 to 206
    // pixels off the centre, white inside.
    QImage page(600, 750, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setPen(QPen(Qt::black, 12));
    painter.drawEllipse(QPoint(300, 375), 200, 200);
    painter.end();
    return pngFile(page);
}

QByteArray names(const char *english, const char *vietnamese)
{
    // The names go into the JSON unescaped, so they must hold no quotes or backslashes.
    return QByteArrayLiteral("{\"name\": {\"en\": \"") + english + "\", \"vi\": \"" + vietnamese + "\"}}";
}

// The publisher's folder: a book of two sub-books, and a picture in no book.
void makeFolder(const QString &root)
{
    write(root + "/animals/book.json", names("Animals", "Động vật"));
    write(root + "/animals/cats/book.json", names("Cats", "Mèo"));
    write(root + "/animals/cats/sleeping_cat.png", ringPng());
    write(root + "/animals/cats/sleeping_cat.json", names("Sleeping cat", "Con mèo ngủ"));
    write(root + "/animals/cats/kitten.png", ringPng());
    write(root + "/animals/farm/book.json", names("Farm", "Nông trại"));
    write(root + "/animals/farm/cow.png", ringPng());
    // Like kitten and cow, this picture has no JSON beside it; the test expects such pictures to
    // be listed under their file names without the extension.
    write(root + "/kite.png", ringPng());
}

// The catalogue server of a publisher, in-process, with the application pointed at it.
class ImportedCatalogueServer
{
public:
    // The order matters: the import fills the store before the catalogue is read from it, and the
    // router takes that catalogue as it was read. A failed check returns early and leaves the
    // later members null, so the test must look for a failure before using the object.
    explicit ImportedCatalogueServer(const QString &folder)
    {
        QString error;
        m_store = CatalogStore::open(m_data.filePath(QStringLiteral("catalog.db")), error);
        QVERIFY2(m_store, qPrintable(error));
        m_report = CatalogImport::run(*m_store, folder, QDateTime::currentMSecsSinceEpoch());
        std::optional<Catalog> catalog = StoredCatalog::read(*m_store, QDateTime::currentDateTimeUtc());
        QVERIFY(catalog);
        m_pictures = std::make_unique<StoredPictures>(*m_store);
        const TlsCredentials credentials = TlsCredentials::fromPemFiles(QStringLiteral(TINTARO_TEST_CERT), QStringLiteral(TINTARO_TEST_KEY));
        m_server = std::make_unique<CatalogServer>(std::make_shared<CatalogRouter>(std::move(*catalog), *m_pictures),
                                                   credentials.configuration);
        // Port 0 lets the system pick a free port, so runs side by side do not collide; the port
        // really bound is returned and goes into the configuration below.
        const quint16 port = m_server->start(QHostAddress::LocalHost, 0);
        QVERIFY(port != 0);
        // Only the address changes; the other settings stay as they were. This has to happen
        // before the first screen asks for data.
        AppConfig config = AppConfig::current();
        config.serverAddress = QStringLiteral("127.0.0.1:%1").arg(port);
        AppConfig::setCurrent(config);
    }

    const CatalogImport::Report &report() const { return m_report; }

private:
    // Members are destroyed in reverse order: the server goes before the pictures and the store it
    // was built on, and the temporary folder with the database file goes last.
    QTemporaryDir m_data;
    std::unique_ptr<CatalogStore> m_store;
    std::unique_ptr<StoredPictures> m_pictures;
    std::unique_ptr<CatalogServer> m_server;
    CatalogImport::Report m_report;
};

void tap(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Null when the cell is not built or is no book card.
BookCard *bookCard(LazyGrid *grid, qsizetype index)
{
    return qobject_cast<BookCard *>(grid->cell(index));
}

// Works for grids of pictures and of books. Cells that are not built are skipped, so a list
// shorter than the grid's count makes the comparisons fail.
QStringList shownNames(LazyGrid *grid)
{
    QStringList shown;
    for (qsizetype index = 0; index < grid->count(); ++index) {
        if (auto *cell = qobject_cast<ImageItemWidget *>(grid->cell(index)))
            shown.append(cell->image().name());
        else if (BookCard *card = bookCard(grid, index))
            shown.append(card->book().name());
    }
    return shown;
}

// True only when each entry has a built cell with a loaded preview, so the grid must be small
// enough to keep all its cells built. An empty grid gives false; otherwise a wait could end before
// the first page arrives.
bool previewsShown(LazyGrid *grid)
{
    for (qsizetype index = 0; index < grid->count(); ++index) {
        auto *cell = qobject_cast<ImageItemWidget *>(grid->cell(index));
        if (!cell || cell->preview()->state() != PictureView::State::Ready)
            return false;
    }
    return grid->count() > 0;
}

} // namespace

class TestImportedCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        CatalogueFixture::trustTestCertificate();
        Log::setInfoEnabled(false);
    }

    void aPublishersPicturesAreBrowsedAndColored();
};

// Each screen is reached by a click on the one before it, so the steps depend on their order.
void TestImportedCatalogue::aPublishersPicturesAreBrowsedAndColored()
{
    QTemporaryDir folder;
    makeFolder(folder.path());
    FrameFixture frame;
    ImportedCatalogueServer server(folder.path());
    // The checks in makeFolder and in the server's constructor return only from those functions;
    // without this line the test would go on with a half-built server.
    if (QTest::currentTestFailed())
        return;
    // Four pictures: sleeping_cat, kitten, cow and kite. The three books are not in this number.
    QCOMPARE(server.report().added, 4);
    QVERIFY(server.report().problems.isEmpty());
    frame.navigator().setRoutes(AppPages::routes());

    // The newest tab lists every picture with its name and preview.
    frame.navigator().offAllNamed(QStringLiteral("/home"));
    QVERIFY(frame.waitForRoute(QStringLiteral("/home")));
    auto *home = qobject_cast<HomeView *>(frame.navigator().currentPage());
    LazyGrid *newest = home->findChild<NewestImageView *>()->body()->grid();
    QTRY_COMPARE_WITH_TIMEOUT(newest->count(), 4, slowMs);
    QStringList listed = shownNames(newest);
    // Sorted so that the check does not depend on the order of the tab. The sort is
    // case-sensitive, which puts "Sleeping cat" before the lower-case names.
    listed.sort();
    QCOMPARE(listed, (QStringList{QStringLiteral("Sleeping cat"), QStringLiteral("cow"), QStringLiteral("kite"),
                                  QStringLiteral("kitten")}));
    QTRY_VERIFY_WITH_TIMEOUT(previewsShown(newest), slowMs);

    // The book tab shows the book with a cover drawn from its pictures.
    QTest::mouseClick(home->tabStrip(), Qt::LeftButton, {}, home->tabStrip()->tabRect(2).center());
    QTRY_COMPARE(home->tabPages()->position(), 2.0);
    LazyGrid *books = qobject_cast<ColoringBookView *>(home->tabPages()->page(2))->grid();
    // Only Animals is listed here; Cats and Farm lie inside it and appear on the next screen.
    QTRY_COMPARE_WITH_TIMEOUT(books->count(), 1, slowMs);
    QTRY_VERIFY(books->isVisible());
    BookCard *animals = bookCard(books, 0);
    QCOMPARE(animals->shownName(), QStringLiteral("Animals"));
    QTRY_COMPARE_WITH_TIMEOUT(animals->cover()->state(), PictureView::State::Ready, slowMs);
    const QImage defaultCover(QStringLiteral(":/assets/images/default_image.png"));
    // QImage's comparison also looks at the pixel format, so both sides are converted first;
    // otherwise equal pictures in different formats would pass as different.
    QVERIFY(animals->cover()->image().convertToFormat(QImage::Format_ARGB32) != defaultCover.convertToFormat(QImage::Format_ARGB32));

    // The book opens its sub-books, and a sub-book its pictures in the order of their files.
    tap(animals);
    QVERIFY(frame.waitForRoute(QStringLiteral("/coloring-book-detail")));
    auto *entries = qobject_cast<ColoringBookDetailView *>(frame.navigator().currentPage());
    LazyGrid *entryGrid = entries->body()->grid();
    QTRY_COMPARE_WITH_TIMEOUT(entryGrid->count(), 2, slowMs);
    QTRY_VERIFY(entryGrid->isVisible());
    QCOMPARE(shownNames(entryGrid), (QStringList{QStringLiteral("Cats"), QStringLiteral("Farm")}));
    tap(bookCard(entryGrid, 0));
    QVERIFY(frame.waitForRoute(QStringLiteral("/book-detail")));
    auto *cats = qobject_cast<BookDetailView *>(frame.navigator().currentPage());
    LazyGrid *catGrid = cats->body()->grid();
    QTRY_COMPARE_WITH_TIMEOUT(catGrid->count(), 2, slowMs);
    QTRY_VERIFY(catGrid->isVisible());
    // By file, kitten.png comes before sleeping_cat.png, although the folder was written the other
    // way round and a case-sensitive sort by name would put "Sleeping cat" first. Cell 1, tapped
    // below, is therefore the sleeping cat.
    QCOMPARE(shownNames(catGrid), (QStringList{QStringLiteral("kitten"), QStringLiteral("Sleeping cat")}));
    QTRY_VERIFY_WITH_TIMEOUT(previewsShown(catGrid), slowMs);

    // The picture opens on the paint screen with its lines over a see-through page, and colours.
    tap(catGrid->cell(1));
    QVERIFY(frame.waitForRoute(QStringLiteral("/PaintWidget")));
    // The pointer turns null if the page is deleted while events run, and the wait below checks it
    // before asking for the canvas.
    const QPointer<PaintWidget> paint = qobject_cast<PaintWidget *>(frame.navigator().currentPage());
    QVERIFY(QTest::qWaitFor([&paint] { return paint && paint->canvas(); }, slowMs));
    PictureView *lineArt = nullptr;
    // The views are searched anew on each poll, as the line art may be created or loaded later. An
    // alpha channel tells it from opaque pictures.
    QVERIFY(QTest::qWaitFor([&] {
        for (PictureView *view : paint->findChildren<PictureView *>()) {
            if (view->state() == PictureView::State::Ready && view->image().hasAlphaChannel())
                lineArt = view;
        }
        return lineArt != nullptr;
    }, slowMs));
    const QImage lines = lineArt->image().convertToFormat(QImage::Format_ARGB32);
    // The centre is white paper inside the ring, so it must be fully transparent.
    QCOMPARE(qAlpha(lines.pixel(lines.width() / 2, lines.height() / 2)), 0);
    // Half plus a third of the width hits the middle of the ring's stroke: 300 + 200 = 500 on the
    // 600 pixel page, where the black runs from 494 to 506. Fractions of the width keep the point
    // on the line if the picture is served at another size.
    QCOMPARE(qAlpha(lines.pixel(lines.width() / 2 + lines.width() / 3, lines.height() / 2)), 255);

    QWidget *input = paint->canvas()->canvas()->freeStyleWidget();
    const QPoint from(input->width() / 3, input->height() / 2);
    QTest::mousePress(input, Qt::LeftButton, {}, from);
    // Eight steps of a 24th of the width cover a third of it: at 480 pixels the stroke runs from
    // 160 to 320 in steps of 20. Multiplying before dividing makes the last move land exactly on
    // the release point, whatever the rounding.
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(input, from + QPoint(step * input->width() / 24, 0));
    QTest::mouseRelease(input, Qt::LeftButton, {}, from + QPoint(input->width() / 3, 0));
    // Press, moves and release together make one drawable, not one for each move.
    QCOMPARE(paint->controller().value().drawables().size(), 1);
    // Done here while the server still runs: it was declared after the frame and is destroyed
    // before it.
    frame.navigator().reset();
}

QTEST_MAIN(TestImportedCatalogue)
#include "tst_imported_catalogue.moc"
