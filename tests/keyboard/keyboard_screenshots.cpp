// Renders the focus ring where the keyboard leaves it, in the light and the dark theme, against the
// sample catalogue served in-process over loopback HTTPS: a picture cell of the newest tab and the
// tab strip (480 and 1400 wide), the settings' Language entry in both languages, and a button of
// the about dialog:
// keyboard_screenshots <output folder>

#include "catalogue_fixture.h"
#include "keys_at_focus.h"

#include "sample_catalogue_server.h"

#include "app/modules/grids/lazy_grid.h"
#include "app/modules/grids/paged_picture_grid.h"
#include "app/modules/home/views/home_view.h"
#include "app/modules/home/views/widgets/tab_strip.h"
#include "app/modules/language/views/language_row.h"
#include "app/modules/language/views/language_view.h"
#include "app/modules/newest_image/views/newest_image_view.h"
#include "app/modules/setting/views/setting_tile.h"
#include "app/modules/setting/views/setting_view.h"
#include "config/theme/app_theme.h"
#include "framework/core/log.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/dialog_layer.h"
#include "framework/widgets/navigator.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using namespace keyboard;

namespace {

// Upper limit for the waits on pictures and on the about dialog; a wait ends as soon as its
// condition holds, so a good run does not spend the minute.
constexpr int waitMs = 60000;

// Clears the stack down to home first, so every screen opens above the same base whatever the last
// shot left behind. For /home itself nothing is pushed on top. False when the route does not come
// up.
bool open(CatalogueFixture &fixture, const QString &route)
{
    fixture.frame.navigator().offAllNamed(QStringLiteral("/home"));
    if (route != QLatin1String("/home"))
        fixture.frame.navigator().toNamed(route);
    return fixture.frame.waitForRoute(route);
}

// The shots of one theme; false when a screen did not come up.
bool shoot(const QDir &output, const QString &themeName)
{
    CatalogueFixture fixture;
    const SampleCatalogueServer server;
    if (!server.isListening())
        return false;
    AppShell &shell = fixture.frame.shell();
    // Keyboard focus needs an active window: without one focusWidget() finds nothing and tabTo()
    // would run out its steps.
    shell.activateWindow();
    if (!QTest::qWaitForWindowActive(&shell))
        return false;
    // Grabs the whole window, not the focused widget alone. The theme ends the name, as in
    // strip-480-light.png, so the second theme does not overwrite the first. A file that cannot be
    // written gives false and ends the run.
    const auto save = [&](const QString &name) { return shell.grab().save(output.filePath(name + QLatin1Char('-') + themeName + QStringLiteral(".png"))); };

    for (const int width : {480, 1400}) {
        shell.resize(width, 860);
        if (!open(fixture, QStringLiteral("/home")))
            return false;
        auto *home = qobject_cast<HomeView *>(fixture.frame.navigator().currentPage());
        LazyGrid *grid = home->findChild<NewestImageView *>()->body()->grid();
        // More than five entries, so that Right and Down below have a cell to land on: in rows of
        // four they go from 0 to 1 to 5.
        if (!QTest::qWaitFor([grid] { return grid->isVisible() && grid->count() > 5 && picturesSettled(grid); }, waitMs))
            return false;
        if (!tabTo(&shell, home->tabStrip()) || !save(QStringLiteral("strip-%1").arg(width)))
            return false;
        // Goes on from the tab strip, where the last shot left the focus, into the grid.
        press(&shell, Qt::Key_Tab);
        press(&shell, Qt::Key_Right);
        press(&shell, Qt::Key_Down);
        // The move can bring further cells into view, so the pictures are awaited again before the
        // shot.
        if (!QTest::qWaitFor([grid] { return picturesSettled(grid); }, waitMs) || !save(QStringLiteral("cell-%1").arg(width)))
            return false;
    }

    shell.resize(480, 860);
    if (!fixture.frame.prepareStore({}) || !open(fixture, QStringLiteral("/setting")))
        return false;
    // Used again after the language screen, which opens above the settings and must leave this
    // page alive.
    auto *settings = qobject_cast<SettingView *>(fixture.frame.navigator().currentPage());
    if (!tabTo(&shell, settings->languageTile()) || !save(QStringLiteral("settings-en")))
        return false;
    // Vietnamese, chosen on the language screen with the keyboard.
    press(&shell, Qt::Key_Return);
    if (!fixture.frame.waitForRoute(QStringLiteral("/language")))
        return false;
    if (!tabTo(&shell, qobject_cast<LanguageView *>(fixture.frame.navigator().currentPage())->vietnameseRow()))
        return false;
    press(&shell, Qt::Key_Return);
    // The fixture holds the write of the chosen language until it is released here; the wait for
    // the settings comes after it.
    if (!fixture.frame.preferences->releaseWrite(true) || !fixture.frame.waitForRoute(QStringLiteral("/setting")))
        return false;
    if (!tabTo(&shell, settings->languageTile()) || !save(QStringLiteral("settings-vi")))
        return false;
    if (!tabTo(&shell, settings->aboutTile()))
        return false;
    press(&shell, Qt::Key_Return);
    if (!QTest::qWaitFor([&fixture] { return fixture.frame.navigator().isDialogOpen(); }, waitMs))
        return false;
    // The Tabs move the focus within the dialog by keyboard, so that a button is shown wearing the
    // ring.
    press(&shell, Qt::Key_Tab);
    press(&shell, Qt::Key_Tab);
    return save(QStringLiteral("about"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        qCritical("usage: keyboard_screenshots <output folder>");
        // 2 stands for a wrong call, 1 for a shot that failed, 0 for both themes done.
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    Log::setInfoEnabled(false);
    // Has to come before the first connection to the loopback HTTPS server, which shoot() starts.
    CatalogueFixture::trustTestCertificate();
    AppTheme::apply(AppTheme::lightTheme1());
    if (!shoot(output, QStringLiteral("light")))
        return 1;
    AppTheme::apply(AppTheme::darkTheme1());
    // Runs after a complete light set only; a failure here leaves the light pictures in the
    // folder.
    return shoot(output, QStringLiteral("dark")) ? 0 : 1;
}
