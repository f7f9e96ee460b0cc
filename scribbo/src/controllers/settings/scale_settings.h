/*
 * Holds whether zooming is enabled and between which scales.
 */
#pragma once

namespace scribbo {

// Zoom limits of the canvas view. Immutable.
class ScaleSettings
{
public:
    ScaleSettings() = default;
    ScaleSettings(bool enabled, double minScale, double maxScale)
        : m_enabled(enabled), m_minScale(minScale), m_maxScale(maxScale)
    {
    }

    bool enabled() const { return m_enabled; }
    double minScale() const { return m_minScale; }
    double maxScale() const { return m_maxScale; }

private:
    // By default zooming is off and both limits are 1.0, a range that holds just the unscaled
    // view.
    bool m_enabled = false;
    double m_minScale = 1.0;
    double m_maxScale = 1.0;
};

} // namespace scribbo
