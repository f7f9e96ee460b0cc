#pragma once

#include "brush_kind.h"

#include <QRgb>
#include <QString>

#include <optional>

namespace scribbo {

// What a pointer on the canvas does: nothing (the canvas pans), draw or erase along a drag, fill
// the line art's region under a tap (or with a gradient along a drag), or pick the colour painted
// under a click.
enum class FreeStyleMode { none, draw, erase, fill, pick };

// "FreeStyleMode." followed by the value's name.
QString toString(FreeStyleMode mode);

// Settings of free-hand strokes. Immutable; changed by building a new record.
class FreeStyleSettings
{
public:
    // The members copyWith changes; those not set keep their current value.
    class Changes
    {
    public:
        Changes &withColor(QRgb color) { m_color = color; return *this; }
        Changes &withMode(FreeStyleMode mode) { m_mode = mode; return *this; }
        Changes &withStrokeWidth(double strokeWidth) { m_strokeWidth = strokeWidth; return *this; }
        Changes &withBrush(BrushKind brush) { m_brush = brush; return *this; }
        Changes &withInsideLines(bool insideLines) { m_insideLines = insideLines; return *this; }
        Changes &withSecondColor(QRgb color) { m_secondColor = color; return *this; }

    private:
        friend class FreeStyleSettings;
        std::optional<QRgb> m_color;
        std::optional<FreeStyleMode> m_mode;
        std::optional<double> m_strokeWidth;
        std::optional<BrushKind> m_brush;
        std::optional<bool> m_insideLines;
        std::optional<QRgb> m_secondColor;
    };

    FreeStyleSettings() = default;
    FreeStyleSettings(FreeStyleMode mode, QRgb color, double strokeWidth)
        : m_mode(mode), m_color(color), m_strokeWidth(strokeWidth)
    {
    }

    FreeStyleMode mode() const { return m_mode; }
    QRgb color() const { return m_color; }
    double strokeWidth() const { return m_strokeWidth; }
    // The kind of stroke drawing lays down.
    BrushKind brush() const { return m_brush; }
    // Whether a stroke keeps to the line art's region it starts in.
    bool insideLines() const { return m_insideLines; }
    // Where a gradient fill ends: the colour in use before the current one.
    QRgb secondColor() const { return m_secondColor; }

    FreeStyleSettings copyWith(const Changes &changes) const
    {
        FreeStyleSettings changed(changes.m_mode.value_or(m_mode), changes.m_color.value_or(m_color),
                                  changes.m_strokeWidth.value_or(m_strokeWidth));
        changed.m_brush = changes.m_brush.value_or(m_brush);
        changed.m_insideLines = changes.m_insideLines.value_or(m_insideLines);
        changed.m_secondColor = changes.m_secondColor.value_or(m_secondColor);
        return changed;
    }

private:
    FreeStyleMode m_mode = FreeStyleMode::none;
    QRgb m_color = 0xFF000000;
    double m_strokeWidth = 1.0;
    BrushKind m_brush = BrushKind::pen;
    bool m_insideLines = false;
    QRgb m_secondColor = 0xFFFFFFFF;
};

} // namespace scribbo
