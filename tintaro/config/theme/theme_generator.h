#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include <optional>

// The few inputs a theme is generated from: base colours, a surface mode and blend levels.
struct ThemeInputs
{
    bool dark = false;
    QColor primary;
    QColor primaryContainer;
    QColor secondary;
    QColor secondaryContainer;
    QColor tertiary;
    QColor tertiaryContainer;
    std::optional<QColor> headerBar;
    QColor error;
    // Percentages of the primary colour blended into the page background (strong, twice the
    // level) and into surfaces (weak, the level itself).
    int surfaceBlendLevel = 0;
    // Percentage of the primary colour blended into text and icons drawn on surfaces.
    int onBlendLevel = 0;
};

// A full theme: the palette Qt's widgets draw with, the colours the screens pick from, and the
// style sheet of the component sub-themes.
struct Theme
{
    bool dark = false;
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor secondary;
    QColor secondaryContainer;
    QColor tertiary;
    QColor tertiaryContainer;
    QColor error;
    QColor background;
    QColor surface;
    QColor onSurface;
    QColor headerBar;
    QColor onHeaderBar;
    QPalette palette;
    QString styleSheet;
};

namespace ThemeGenerator {
// Mixes amount (0 to 1) of over into base.
QColor blend(const QColor &base, const QColor &over, double amount);
// Black or white, whichever reads better on background.
QColor contrastingText(const QColor &background);
Theme generate(const ThemeInputs &inputs);
} // namespace ThemeGenerator
