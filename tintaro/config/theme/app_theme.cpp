#include "config/theme/app_theme.h"

#include <QApplication>

namespace {
const Theme *s_current = nullptr;
}

const Theme &AppTheme::lightTheme1()
{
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
    });
    return theme;
}

const Theme &AppTheme::darkTheme1()
{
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
    });
    return theme;
}

bool AppTheme::prefersDark(const QPalette &systemPalette)
{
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
    s_current = &theme;
    QApplication::setPalette(theme.palette);
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        app->setStyleSheet(theme.styleSheet);
}
