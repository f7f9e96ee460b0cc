// Renders the newest tab and the search page, filled from the sample catalogue served in-process
// over loopback HTTPS, to newest.png and search.png, then the home screen whose newest list could
// not be loaded, in English and Vietnamese at 480 and 1200 wide, to failed-<language>-<width>.png:
//   catalogue_screenshots <output folder>

#include "catalogue_fixture.h"

#include "sample_catalogue_server.h"

#include "app/modules/grids/lazy_grid.h"
#include "app/modules/grids/load_failed_line.h"
#include "app/modules/grids/paged_picture_grid.h"
#include "app/modules/search/views/search_view.h"
#include "config/app_config.h"
#include "framework/core/log.h"
#include "framework/core/translations.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace {

// The upper bound of a wait, not a delay: a wait ends as soon as its condition holds.
constexpr int waitMs = 60000;

// Saves the shell once the current page shows a grid with at least one entry and no picture is
// loading any more. The count is checked because an empty page has no loading pictures either. A
// page without a grid uses up the whole wait and gives false.
bool shoot(AppShell &shell, const QString &path)
{
    QWidget *page = shell.frame().navigator().currentPage();
    auto *body = page->findChild<PagedPictureGrid *>();
    if (!QTest::qWaitFor([&] { return body && body->grid()->isVisible() && body->grid()->count() > 0 && picturesSettled(page); }, waitMs))
        return false;
    return shell.grab().save(path);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        qCritical("usage: catalogue_screenshots <output folder>");
        // Wrong usage ends with 2, a page or picture that could not be produced with 1.
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    Log::setInfoEnabled(false);
    CatalogueFixture::trustTestCertificate();

    CatalogueFixture fixture;
    // Created after the fixture because both write the server address into the settings: the later
    // one wins, so the pages load from the sample catalogue.
    const SampleCatalogueServer server;
    if (!server.isListening())
        return 1;

    fixture.frame.navigator().toNamed(QStringLiteral("/home"));
    if (!fixture.frame.waitForRoute(QStringLiteral("/home")) || !shoot(fixture.frame.shell(), output.filePath(QStringLiteral("newest.png"))))
        return 1;

    fixture.frame.navigator().toNamed(QStringLiteral("/search"));
    if (!fixture.frame.waitForRoute(QStringLiteral("/search")))
        return 1;
    auto *search = qobject_cast<SearchView *>(fixture.frame.navigator().currentPage());
    QTest::keyClicks(search->field(), QStringLiteral("flower"));
    if (!shoot(fixture.frame.shell(), output.filePath(QStringLiteral("search.png"))))
        return 1;

    // The fixture's own server has no catalogue: every list fails on its first page.
    AppConfig config = AppConfig::current();
    // No answer was set on this server, so it replies 404 to each request.
    config.serverAddress = fixture.server.address();
    AppConfig::setCurrent(config);
    fixture.frame.navigator().offAllNamed(QStringLiteral("/home"));
    if (!fixture.frame.waitForRoute(QStringLiteral("/home")))
        return 1;
    auto *failure = fixture.frame.navigator().currentPage()->findChild<LoadFailedLine *>();
    // A line that was not found counts as not visible: the wait runs out and the program ends
    // before anything is grabbed.
    if (!QTest::qWaitFor([&] { return failure && failure->isVisible(); }, waitMs))
        return 1;
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("vi")}) {
        fixture.frame.translations().updateLocale({language, {}, language == QLatin1String("vi") ? QStringLiteral("VN") : QStringLiteral("US")});
        for (const int width : {480, 1200}) {
            fixture.frame.shell().resize(width, 860);
            // Lets the events caused by the new language and size be handled before the grab.
            QCoreApplication::processEvents();
            // Two languages at two widths give four files, failed-vi-480.png among them.
            if (!fixture.frame.shell().grab().save(output.filePath(QStringLiteral("failed-%1-%2.png").arg(language).arg(width))))
                return 1;
        }
    }
    return 0;
}
