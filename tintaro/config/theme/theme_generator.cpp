/*
 * Derives a full theme from a few input colours. generate() copies the given colours, blends the
 * surfaces and text from them, then fills the Qt palette and finally the style sheet. The order
 * matters: page comes from background, panel from page, and the muted, outline and disabled
 * colours from panel and onSurface. blend() does the mixing throughout, giving opaque colours.
 */
#include "config/theme/theme_generator.h"

#include "framework/core/contrast.h"

#include <algorithm>
#include <cmath>

namespace ThemeGenerator {
QColor blend(const QColor &base, const QColor &over, double amount)
{
    // An amount of 0 gives base and 1 gives over; values outside are clamped. White blended with
    // black by 0.4 gives 255 - 102 = 153 in each channel. Alpha is dropped.
    const double a = std::clamp(amount, 0.0, 1.0);
    auto mix = [a](int from, int to) { return qRound(from + (to - from) * a); };
    return QColor(mix(base.red(), over.red()), mix(base.green(), over.green()), mix(base.blue(), over.blue()));
}


namespace {
QString styleSheetFor(const Theme &theme)
{
    const QString radius = QStringLiteral("8px");
    // The five values are substituted in one call, so the numbers in the text follow the order of
    // the arguments and may repeat.
    return QStringLiteral(
               "QMenu { background: %1; color: %2; border-radius: %3; padding: 6px 0; }"
               "QMenu::item { padding: 10px 24px; }"
               "QMenu::item:selected { background: %4; }"
               "QToolTip { color: %2; background: %1; border: 1px solid %5; border-radius: 4px; padding: 4px; }"
               "QScrollBar:vertical { width: 8px; background: transparent; }"
               "QScrollBar::handle:vertical { background: %5; border-radius: 4px; min-height: 32px; }"
               "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }")
        .arg(theme.panel.name(), theme.onSurface.name(), radius, blend(theme.panel, theme.onSurface, 0.08).name(),
             blend(theme.panel, theme.onSurface, 0.3).name());
}
} // namespace

Theme generate(const ThemeInputs &inputs)
{
    Theme theme;
    theme.dark = inputs.dark;
    theme.primary = inputs.primary;
    theme.onPrimary = Contrast::textOn(inputs.primary);
    theme.primaryContainer = inputs.primaryContainer;
    theme.secondary = inputs.secondary;
    theme.secondaryContainer = inputs.secondaryContainer;
    theme.tertiary = inputs.tertiary;
    theme.tertiaryContainer = inputs.tertiaryContainer;
    theme.error = inputs.error;

    const QColor base = inputs.dark ? QColor(0x12, 0x12, 0x12) : QColor(Qt::white);
    const double level = inputs.surfaceBlendLevel / 100.0;
    // The background takes twice the tint of the surface. With the dark theme's level of 15 that
    // is 0.15 against 0.075, so base (18, 18, 18) and primary (0, 100, 210) give a background of
    // (15, 30, 47).
    theme.background = blend(base, inputs.primary, 2 * level * 0.5);
    theme.surface = blend(base, inputs.primary, level * 0.5);
    // Text is tinted by half its blend level: 20 mixes in 0.1 of primary, 30 mixes in 0.15.
    theme.onSurface = blend(inputs.dark ? QColor(Qt::white) : QColor(Qt::black), inputs.primary, inputs.onBlendLevel / 100.0 * 0.5);
    theme.headerBar = inputs.headerBar.value_or(inputs.primary);
    // Computed from the resolved header bar colour, which may be either the given one or primary.
    theme.onHeaderBar = Contrast::textOn(theme.headerBar);

    // Dark panels are lifted a little above the page, as light ones are white on a light grey.
    theme.page = inputs.page.value_or(theme.background);
    theme.panel = inputs.dark ? blend(theme.page, Qt::white, 0.07) : QColor(Qt::white);
    // Softer text and lines are opaque mixes of panel and text, so they suit the panel rather than
    // whatever lies behind.
    theme.onSurfaceMuted = blend(theme.panel, theme.onSurface, 0.68);
    theme.outline = blend(theme.panel, theme.onSurface, 0.14);
    theme.backdrop = inputs.backdrop.value_or(blend(theme.page, Qt::black, 0.4));
    theme.panelVariant = inputs.dark ? blend(theme.panel, Qt::white, 0.06) : QColor(0xEC, 0xEE, 0xF1);
    theme.inversePanel = inputs.dark ? QColor(0xE5, 0xE7, 0xEB) : QColor(0x1F, 0x29, 0x37);
    theme.onInversePanel = Contrast::textOn(theme.inversePanel);
    theme.errorText = inputs.dark ? blend(inputs.error, Qt::white, 0.35) : inputs.error;

    QPalette &palette = theme.palette;
    palette.setColor(QPalette::Window, theme.page);
    palette.setColor(QPalette::WindowText, theme.onSurface);
    palette.setColor(QPalette::Base, theme.panel);
    palette.setColor(QPalette::AlternateBase, blend(theme.panel, theme.onSurface, 0.04));
    palette.setColor(QPalette::Text, theme.onSurface);
    palette.setColor(QPalette::Button, theme.panel);
    palette.setColor(QPalette::ButtonText, theme.onSurface);
    palette.setColor(QPalette::BrightText, theme.errorText);
    palette.setColor(QPalette::ToolTipBase, theme.panel);
    palette.setColor(QPalette::ToolTipText, theme.onSurface);
    palette.setColor(QPalette::PlaceholderText, theme.onSurfaceMuted);
    palette.setColor(QPalette::Mid, theme.backdrop);
    palette.setColor(QPalette::Midlight, theme.outline);
    // A light theme's primary can be almost white, as in lightTheme1(), and wouldn't stand out as
    // a selection, so the container colour is used there.
    const QColor accent = inputs.dark ? inputs.primary : inputs.primaryContainer;
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Contrast::textOn(accent));
    palette.setColor(QPalette::Link, Contrast::readableOn(inputs.tertiary, theme.panel));
    // Has to follow the calls above, since setColor() without a group sets the role for all groups
    // and would overwrite these disabled colours.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, blend(theme.panel, theme.onSurface, 0.38));

    // Comes last because it reads panel and onSurface from the theme.
    theme.styleSheet = styleSheetFor(theme);
    return theme;
}
} // namespace ThemeGenerator
