#pragma once

#include "config/app_config.h"
#include "config/theme/theme_generator.h"

class QPalette;

// The application's two themes, each generated once on first use.
class AppTheme
{
public:
    static const Theme &lightTheme1();
    static const Theme &darkTheme1();

    // Whether the desktop is set to dark, judged from its palette (Qt 6.4 has no direct query).
    static bool prefersDark(const QPalette &systemPalette);
    // The theme for mode; System follows the desktop's palette.
    static const Theme &select(AppConfig::ThemeMode mode, const QPalette &systemPalette);
    // The theme in force since apply().
    static const Theme &current();
    // Installs theme on the running application.
    static void apply(const Theme &theme);
    // Applies the theme for mode and, for System, keeps it in step with the desktop's light or
    // dark setting while the program runs.
    static void follow(AppConfig::ThemeMode mode);
};
