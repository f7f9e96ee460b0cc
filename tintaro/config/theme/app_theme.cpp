/*
 * Defines the light and dark themes, chooses between them and installs the choice on the
 * application. follow() records the mode, applies the matching theme and, for System, creates a
 * watch on the desktop. The watch calls apply() again when the desktop switches, by colour scheme
 * signal from Qt 6.5 on and by palette event before that. The followed mode and the theme in force
 * are shared through file-level variables.
 */
#include "config/theme/app_theme.h"

#include <QApplication>
#include <QPointer>
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#include <QStyleHints>
#endif

namespace {
// Null until the first apply(); current() answers with the light theme until then.
const Theme *s_current = nullptr;
AppConfig::ThemeMode s_followedMode = AppConfig::ThemeMode::Light;

// Watches the desktop for a switch between light and dark and applies the matching theme; does
// nothing unless the followed mode is System.
class DesktopWatch : public QObject
{
public:
    explicit DesktopWatch(QObject *application)
        : QObject(application)
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this, [](Qt::ColorScheme scheme) {
            // Unknown says nothing about light or dark, so the theme in force is kept.
            if (s_followedMode == AppConfig::ThemeMode::System && scheme != Qt::ColorScheme::Unknown)
                AppTheme::apply(scheme == Qt::ColorScheme::Dark ? AppTheme::darkTheme1() : AppTheme::lightTheme1());
        });
#else
        // Without a colour scheme to ask, the desktop's switch arrives as a new application palette.
        application->installEventFilter(this);
#endif
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A filter on the application object also sees the events of other objects, hence the test
        // against parent(). The palette test stops the theme's own setPalette() from starting
        // another round.
        if (watched == parent() && event->type() == QEvent::ApplicationPaletteChange && s_followedMode == AppConfig::ThemeMode::System
            && !isThemePalette(QApplication::palette())) {
            // Not inside the palette change the desktop is still delivering.
            QMetaObject::invokeMethod(
                this, [] { AppTheme::apply(AppTheme::select(AppConfig::ThemeMode::System, QApplication::palette())); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The theme's own palette comes back as a palette change too; only another one is the desktop's.
    static bool isThemePalette(const QPalette &palette)
    {
        const QPalette &theme = AppTheme::current().palette;
        return palette.color(QPalette::Window) == theme.color(QPalette::Window) && palette.color(QPalette::WindowText) == theme.color(QPalette::WindowText);
    }
};

// The application owns the watch as its parent; QPointer turns null when the watch is destroyed,
// so a dangling pointer is never tested.
QPointer<DesktopWatch> s_desktopWatch;
} // namespace

const Theme &AppTheme::lightTheme1()
{
    // With no header bar colour given, the generator uses primary for it.
    static const Theme theme = ThemeGenerator::generate({
        .dark = false,
        .primary = QColor::fromRgba(0xFFFAFAFA),
        .primaryContainer = QColor::fromRgba(0xFF689F38),
        .secondary = QColor::fromRgba(0xFFA3E635),
        .secondaryContainer = QColor::fromRgba(0xFFDCEDC8),
        .tertiary = QColor::fromRgba(0xFF0284C7),
        .tertiaryContainer = QColor::fromRgba(0xFFD3EFEF),
        .headerBar = std::nullopt,
        .error = QColor::fromRgba(0xFFB00020),
        .surfaceBlendLevel = 20,
        .onBlendLevel = 20,
        .page = QColor::fromRgba(0xFFFAFAFA),
        .backdrop = QColor::fromRgba(0xFFEEEEEE),
    });
    return theme;
}

const Theme &AppTheme::darkTheme1()
{
    // The page and backdrop are left to the generator, which derives them from the blended
    // background.
    static const Theme theme = ThemeGenerator::generate({
        .dark = true,
        .primary = QColor::fromRgba(0xFF0064D2),
        .primaryContainer = QColor::fromRgba(0xFF0D47A1),
        .secondary = QColor::fromRgba(0xFF81D4FA),
        .secondaryContainer = QColor::fromRgba(0xFF004B73),
        .tertiary = QColor::fromRgba(0xFFE1F5FE),
        .tertiaryContainer = QColor::fromRgba(0xFF1A567D),
        .headerBar = QColor::fromRgba(0xFF004B73),
        .error = QColor::fromRgba(0xFFCF6679),
        .surfaceBlendLevel = 15,
        .onBlendLevel = 30,
        .page = std::nullopt,
        .backdrop = std::nullopt,
    });
    return theme;
}

bool AppTheme::prefersDark(const QPalette &systemPalette)
{
    // A desktop is dark when its window is darker than its text: a white window (255) with black
    // text (0) is light, the reverse is dark. Equal lightness counts as light.
    return systemPalette.color(QPalette::Window).lightness() < systemPalette.color(QPalette::WindowText).lightness();
}

const Theme &AppTheme::select(AppConfig::ThemeMode mode, const QPalette &systemPalette)
{
    switch (mode) {
    case AppConfig::ThemeMode::Light:
        return lightTheme1();
    case AppConfig::ThemeMode::Dark:
        return darkTheme1();
    case AppConfig::ThemeMode::System:
        // System has no fixed theme and falls through to the palette test below.
        break;
    }
    return prefersDark(systemPalette) ? darkTheme1() : lightTheme1();
}

const Theme &AppTheme::current()
{
    return s_current ? *s_current : lightTheme1();
}

void AppTheme::apply(const Theme &theme)
{
    // Only the address is kept, so theme has to outlive its use, as the two static themes do. It
    // is set before the palette so that the resulting palette event is compared with the new
    // theme.
    s_current = &theme;
    QApplication::setPalette(theme.palette);
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        app->setStyleSheet(theme.styleSheet);
}

void AppTheme::follow(AppConfig::ThemeMode mode)
{
    // Set before apply(), because the watch reads the mode when palette changes arrive.
    s_followedMode = mode;
    apply(select(mode, QApplication::palette()));
    // One watch is enough: it stays when the mode leaves System, idle through its own mode check,
    // and serves again if System returns.
    if (mode == AppConfig::ThemeMode::System && !s_desktopWatch)
        s_desktopWatch = new DesktopWatch(QCoreApplication::instance());
}
