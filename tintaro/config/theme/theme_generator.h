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
    // The pages' background and the backdrop around the paper on the paint screen, where the
    // theme fixes them; otherwise they are derived from the background.
    std::optional<QColor> page;
    std::optional<QColor> backdrop;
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
    // Pages (QPalette::Window); tool bars, panels, lists and dialogs (QPalette::Base).
    QColor page;
    QColor panel;
    // Secondary text and dimmed icons, still readable on pages and panels (QPalette::PlaceholderText).
    QColor onSurfaceMuted;
    // Hairlines between a panel and what lies beside it (QPalette::Midlight).
    QColor outline;
    // Around the paper on the paint screen and the book pages (QPalette::Mid).
    QColor backdrop;
    // A quiet area on a panel (the tab strip's track), and the dark-on-light block set on it.
    QColor panelVariant;
    QColor inversePanel;
    QColor onInversePanel;
    // Error text on pages and panels (QPalette::BrightText).
    QColor errorText;
    QPalette palette;
    QString styleSheet;
};

namespace ThemeGenerator {
// Mixes amount (0 to 1) of over into base.
QColor blend(const QColor &base, const QColor &over, double amount);
Theme generate(const ThemeInputs &inputs);
} // namespace ThemeGenerator
