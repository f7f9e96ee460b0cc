#include "config/theme/theme_generator.h"

#include <algorithm>
#include <cmath>

namespace ThemeGenerator {
QColor blend(const QColor &base, const QColor &over, double amount)
{
    const double a = std::clamp(amount, 0.0, 1.0);
    auto mix = [a](int from, int to) { return qRound(from + (to - from) * a); };
    return QColor(mix(base.red(), over.red()), mix(base.green(), over.green()), mix(base.blue(), over.blue()));
}

QColor contrastingText(const QColor &background)
{
    // Relative luminance after sRGB linearisation; the 0.179 threshold balances both contrasts.
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double luminance = 0.2126 * linear(background.red()) + 0.7152 * linear(background.green()) + 0.0722 * linear(background.blue());
    return luminance > 0.179 ? QColor(Qt::black) : QColor(Qt::white);
}

namespace {
QString styleSheetFor(const Theme &theme)
{
    const QString radius = QStringLiteral("8px");
    return QStringLiteral(
               "QMenu { background: %1; color: %2; border-radius: %3; padding: 6px 0; }"
               "QMenu::item { padding: 10px 24px; }"
               "QMenu::item:selected { background: %4; }"
               "QToolTip { color: %2; background: %1; border: 1px solid %5; border-radius: 4px; padding: 4px; }"
               "QScrollBar:vertical { width: 8px; background: transparent; }"
               "QScrollBar::handle:vertical { background: %5; border-radius: 4px; min-height: 32px; }"
               "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }")
        .arg(theme.surface.name(), theme.onSurface.name(), radius, blend(theme.surface, theme.onSurface, 0.08).name(),
             blend(theme.surface, theme.onSurface, 0.3).name());
}
} // namespace

Theme generate(const ThemeInputs &inputs)
{
    Theme theme;
    theme.dark = inputs.dark;
    theme.primary = inputs.primary;
    theme.onPrimary = contrastingText(inputs.primary);
    theme.primaryContainer = inputs.primaryContainer;
    theme.secondary = inputs.secondary;
    theme.secondaryContainer = inputs.secondaryContainer;
    theme.tertiary = inputs.tertiary;
    theme.tertiaryContainer = inputs.tertiaryContainer;
    theme.error = inputs.error;

    const QColor base = inputs.dark ? QColor(0x12, 0x12, 0x12) : QColor(Qt::white);
    const double level = inputs.surfaceBlendLevel / 100.0;
    theme.background = blend(base, inputs.primary, 2 * level * 0.5);
    theme.surface = blend(base, inputs.primary, level * 0.5);
    theme.onSurface = blend(inputs.dark ? QColor(Qt::white) : QColor(Qt::black), inputs.primary, inputs.onBlendLevel / 100.0 * 0.5);
    theme.headerBar = inputs.headerBar.value_or(inputs.primary);
    theme.onHeaderBar = contrastingText(theme.headerBar);

    QPalette &palette = theme.palette;
    palette.setColor(QPalette::Window, theme.background);
    palette.setColor(QPalette::WindowText, theme.onSurface);
    palette.setColor(QPalette::Base, theme.surface);
    palette.setColor(QPalette::AlternateBase, blend(theme.surface, theme.onSurface, 0.04));
    palette.setColor(QPalette::Text, theme.onSurface);
    palette.setColor(QPalette::Button, theme.surface);
    palette.setColor(QPalette::ButtonText, theme.onSurface);
    palette.setColor(QPalette::BrightText, inputs.error);
    palette.setColor(QPalette::ToolTipBase, theme.surface);
    palette.setColor(QPalette::ToolTipText, theme.onSurface);
    palette.setColor(QPalette::PlaceholderText, blend(theme.surface, theme.onSurface, 0.55));
    const QColor accent = inputs.dark ? inputs.primary : inputs.primaryContainer;
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, contrastingText(accent));
    palette.setColor(QPalette::Link, inputs.tertiary);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, blend(theme.surface, theme.onSurface, 0.38));

    theme.styleSheet = styleSheetFor(theme);
    return theme;
}
} // namespace ThemeGenerator
