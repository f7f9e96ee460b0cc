// Renders the newest tab and the search page, filled from the sample catalogue served in-process
// over loopback HTTPS, to newest.png and search.png:  catalogue_screenshots <output folder>

#include "catalogue_fixture.h"

#include "api/catalog_router.h"
#include "model/catalog_generator.h"
#include "model/sample_books.h"
#include "render/picture_store.h"
#include "server/catalog_server.h"
#include "server/tls_credentials.h"

#include "app/modules/search/views/search_view.h"
#include "app/modules/widgets/lazy_grid.h"
#include "app/modules/widgets/paged_picture_grid.h"
#include "config/app_config.h"
#include "framework/app_shell.h"
#include "framework/log.h"
#include "framework/navigator.h"
#include "framework/picture_view.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An upper limit; the waits return as soon as their condition holds.
constexpr int waitMs = 60000;

bool settled(const QWidget *root)
{
    const QList<PictureView *> views = root->findChildren<PictureView *>();
    return std::none_of(views.cbegin(), views.cend(), [](const PictureView *view) { return view->state() == PictureView::State::Loading; });
}

// Waits until the page's grid is visible, filled and done loading, then saves the whole shell. The
// count is checked too because settled() is also true before any picture view exists. A page
// without a grid uses up the whole wait and gives false.
bool shoot(AppShell &shell, const QString &path)
{
    QWidget *page = Navigator::instance().currentPage();
    auto *body = page->findChild<PagedPictureGrid *>();
    if (!QTest::qWaitFor([&] { return body && body->grid()->isVisible() && body->grid()->count() > 0 && settled(page); }, waitMs))
        return false;
    return shell.grab().save(path);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        qCritical("usage: catalogue_screenshots <output folder>");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    Log::setInfoEnabled(false);
    // Done before any connection is made, so that the client accepts the test certificate.
    CatalogueFixture::trustTestCertificate();

    QTemporaryDir pictures;
    const Catalog catalog = CatalogGenerator::generate(SampleBooks::outlines());
    // The store, router and server are declared in order of use, so each is destroyed before what
    // it was built from.
    PictureStore store(pictures.path());
    CatalogRouter router(catalog, store);
    const TlsCredentials credentials = TlsCredentials::fromPemFiles(QStringLiteral(TINTARO_TEST_CERT), QStringLiteral(TINTARO_TEST_KEY));
    CatalogServer server(router, credentials.configuration);
    // Port 0 asks for any free port; a returned 0 means that the server did not start.
    const quint16 port = server.start(QHostAddress::LocalHost, 0);
    if (port == 0)
        return 1;

    // The fixture's constructor sets the address of its own canned server, so the sample server's
    // address must be set after it.
    CatalogueFixture fixture;
    AppConfig config;
    config.serverAddress = QStringLiteral("127.0.0.1:%1").arg(port);
    AppConfig::setCurrent(config);

    Navigator::instance().toNamed(QStringLiteral("/home"));
    if (!fixture.frame.waitForRoute(QStringLiteral("/home")) || !shoot(fixture.frame.shell(), output.filePath(QStringLiteral("newest.png"))))
        return 1;

    Navigator::instance().toNamed(QStringLiteral("/search"));
    if (!fixture.frame.waitForRoute(QStringLiteral("/search")))
        return 1;
    auto *search = qobject_cast<SearchView *>(Navigator::instance().currentPage());
    // Typing starts the search; shoot() then waits for results in the grid.
    QTest::keyClicks(search->field(), QStringLiteral("flower"));
    return shoot(fixture.frame.shell(), output.filePath(QStringLiteral("search.png"))) ? 0 : 1;
}
