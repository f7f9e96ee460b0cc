#pragma once

#include <QRgb>
#include <QString>

#include <optional>

namespace scribbo {

// What a pointer on the canvas does: nothing (the canvas pans), draw or erase along a drag, or
// fill the line art's region under a tap.
enum class FreeStyleMode { none, draw, erase, fill };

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

    private:
        friend class FreeStyleSettings;
        std::optional<QRgb> m_color;
        std::optional<FreeStyleMode> m_mode;
        std::optional<double> m_strokeWidth;
    };

    FreeStyleSettings() = default;
    FreeStyleSettings(FreeStyleMode mode, QRgb color, double strokeWidth)
        : m_mode(mode), m_color(color), m_strokeWidth(strokeWidth)
    {
    }

    FreeStyleMode mode() const { return m_mode; }
    QRgb color() const { return m_color; }
    double strokeWidth() const { return m_strokeWidth; }

    FreeStyleSettings copyWith(const Changes &changes) const
    {
        return { changes.m_mode.value_or(m_mode), changes.m_color.value_or(m_color),
                 changes.m_strokeWidth.value_or(m_strokeWidth) };
    }

private:
    FreeStyleMode m_mode = FreeStyleMode::none;
    QRgb m_color = 0xFF000000;
    double m_strokeWidth = 1.0;
};

} // namespace scribbo
