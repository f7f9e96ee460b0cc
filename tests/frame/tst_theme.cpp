/*
 * Checks the light and dark themes: their fixed colours, how far their backgrounds are blended,
 * and which of the two is in use for a mode and a desktop palette. The first tests read theme
 * values or hand a made-up palette to AppTheme::select. The later ones call AppTheme::follow,
 * change the palette of the running application and look at AppTheme::current, one of them also at
 * the pixels of a shown window. The application palette and the followed mode outlast a test, so
 * these tests set both themselves.
 */
#include "app/modules/widgets/app_bar.h"
#include "config/theme/app_theme.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {
// Sum of the differences per channel, alpha left out: 0 for equal colours, 765 between black and
// white. #121212 against #1C1C1C gives 10 + 10 + 10 = 30.
int distance(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

QPalette desktopPalette(const QColor &window, const QColor &text)
{
    QPalette palette;
    // Without a colour group, setColor sets the role for active, inactive and disabled widgets
    // alike.
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}
} // namespace

class ThemeTest : public QObject
{
    Q_OBJECT

private slots:
    void baseColoursAreKept()
    {
        const Theme &light = AppTheme::lightTheme1();
        const Theme &dark = AppTheme::darkTheme1();
        // rgba() gives 0xAARRGGBB, so the leading FF also checks that the colour is opaque.
        QCOMPARE(light.primary.rgba(), 0xFFFAFAFAu);
        QCOMPARE(light.primaryContainer.rgba(), 0xFF689F38u);
        QCOMPARE(light.error.rgba(), 0xFFB00020u);
        QCOMPARE(light.headerBar, light.primary); // no header colour given: the generator's default
        QCOMPARE(dark.primary.rgba(), 0xFF0064D2u);
        QCOMPARE(dark.headerBar.rgba(), 0xFF004B73u);
        QCOMPARE(dark.onHeaderBar, QColor(Qt::white));
        QCOMPARE(dark.tertiary.rgba(), 0xFFE1F5FEu);
        QVERIFY(!light.dark);
        QVERIFY(dark.dark);
    }

    void backgroundsBlendStrongerThanSurfaces()
    {
        const Theme &dark = AppTheme::darkTheme1();
        const QColor base(0x12, 0x12, 0x12);
        // An unblended colour would be at distance 0 from the base grey. The surface must be off
        // it, and the background further still.
        QVERIFY(distance(dark.background, base) > distance(dark.surface, base));
        QVERIFY(distance(dark.surface, base) > 0);
        // Text stays readable on both.
        QVERIFY(dark.onSurface.lightness() > 200);
        // lightness() runs from 0 to 255: near white on the dark surface, near black on the light
        // one.
        QVERIFY(AppTheme::lightTheme1().onSurface.lightness() < 60);
        QCOMPARE(dark.palette.color(QPalette::Window), dark.page);
    }

    void themeFollowsTheDesktopUnlessForced_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("darkDesktop");
        QTest::addColumn<bool>("expectDark");
        QTest::newRow("system, light desktop") << int(AppConfig::ThemeMode::System) << false << false;
        QTest::newRow("system, dark desktop") << int(AppConfig::ThemeMode::System) << true << true;
        QTest::newRow("forced light on a dark desktop") << int(AppConfig::ThemeMode::Light) << true << false;
        QTest::newRow("forced dark on a light desktop") << int(AppConfig::ThemeMode::Dark) << false << true;
    }

    void themeFollowsTheDesktopUnlessForced()
    {
        QFETCH(int, mode);
        QFETCH(bool, darkDesktop);
        QFETCH(bool, expectDark);
        const QPalette desktop = darkDesktop ? desktopPalette(QColor(0x2b, 0x2b, 0x2b), Qt::white) : desktopPalette(QColor(0xef, 0xef, 0xef), Qt::black);
        // The palette is an argument here, so the application's own stays untouched. The dark one
        // gives the dark theme under System, but the light theme under Light.
        QCOMPARE(AppTheme::select(AppConfig::ThemeMode(mode), desktop).dark, expectDark);
    }

    void theSystemThemeFollowsTheDesktopWhileRunning()
    {
        // Set before follow, so that the start is light whatever palette an earlier test left.
        QApplication::setPalette(lightDesktop());
        AppTheme::follow(AppConfig::ThemeMode::System);
        const Theme &light = AppTheme::lightTheme1();
        const Theme &dark = AppTheme::darkTheme1();
        QWidget screen;
        screen.setAutoFillBackground(true);
        auto *bar = new AppBar(&screen);
        bar->setTitle(QStringLiteral("Title"));
        screen.resize(320, 200);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCOMPARE(shownBackground(screen), light.page);
        QCOMPARE(shownBackground(*bar), light.headerBar);

        // The desktop switches to dark: the page, the header and its title take the dark theme.
        QApplication::setPalette(darkDesktop());
        // The switch may reach the theme and the widgets only through the event loop, which the
        // QTRY macros keep running while they wait.
        QTRY_VERIFY(AppTheme::current().dark);
        QTRY_COMPARE(shownBackground(screen), dark.page);
        // Compared once, without waiting: the header and its title must have changed by the time
        // the page has.
        QCOMPARE(shownBackground(*bar), dark.headerBar);
        QCOMPARE(bar->titleLabel()->palette().color(QPalette::WindowText), dark.onHeaderBar);

        // And back.
        QApplication::setPalette(lightDesktop());
        QTRY_VERIFY(!AppTheme::current().dark);
        QTRY_COMPARE(shownBackground(screen), light.page);
        QCOMPARE(shownBackground(*bar), light.headerBar);
        QCOMPARE(bar->titleLabel()->palette().color(QPalette::WindowText), light.onHeaderBar);
    }

    void aChosenThemeStaysWhenTheDesktopSwitches_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("darkDesktopAfter");
        QTest::newRow("light, desktop turns dark") << int(AppConfig::ThemeMode::Light) << true;
        QTest::newRow("dark, desktop turns light") << int(AppConfig::ThemeMode::Dark) << false;
    }

    void aChosenThemeStaysWhenTheDesktopSwitches()
    {
        QFETCH(int, mode);
        QFETCH(bool, darkDesktopAfter);
        // A watch left from following the desktop earlier must not override a chosen theme.
        AppTheme::follow(AppConfig::ThemeMode::System);
        AppTheme::follow(AppConfig::ThemeMode(mode));
        const bool dark = AppTheme::current().dark;
        QApplication::setPalette(darkDesktopAfter ? darkDesktop() : lightDesktop());
        // Nothing is expected to change, so a QTRY check would pass at once and prove nothing.
        // Running the event loop gives a late reaction the chance to show; the second pass takes
        // what the first left queued.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // The first check catches a change through the desktop, the second a theme that was wrong
        // from the start: for the Light row both values must be false.
        QCOMPARE(AppTheme::current().dark, dark);
        QCOMPARE(AppTheme::current().dark, mode == int(AppConfig::ThemeMode::Dark));
    }

private:
    static QPalette lightDesktop() { return desktopPalette(QColor(0xef, 0xef, 0xef), Qt::black); }
    static QPalette darkDesktop() { return desktopPalette(QColor(0x2b, 0x2b, 0x2b), Qt::white); }

    // The colour the widget shows in its bottom right corner, as painted.
    static QColor shownBackground(QWidget &widget)
    {
        // Needs a widget of at least 4 by 4 pixels. For the 320 by 200 screen the grab starts at
        // (316, 196) and, at a pixel ratio of 1, the pixel read is (317, 197).
        return widget.grab(QRect(widget.width() - 4, widget.height() - 4, 4, 4)).toImage().pixelColor(1, 1);
    }
};

QTEST_MAIN(ThemeTest)
#include "tst_theme.moc"
