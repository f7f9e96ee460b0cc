#pragma once

#include "../../fill/region_mask.h"
#include "../../settings/brush_kind.h"
#include "path_drawable.h"
#include "stroke_dynamics.h"

#include <QRgb>

#include <optional>

namespace scribbo {

class StrokeCoverage;

// A stroke of one of the brush kinds, or any stroke (erasing ones too) that a tablet's pressure
// shapes or that keeps to one region of the line art.
//
// It is painted through its coverage of the device's pixels (see StrokeCoverage), shaped across
// the stroke by the brush; the coverage becomes the colour's opacity, broken by the brush's grain
// and cut to the region, both read at content coordinates; the result is laid onto the canvas the
// brush's way. Every step depends on the stroke and the pixel alone, so a stroke paints the same
// pixels however much of it is drawn at once.
class BrushDrawable : public PathDrawable
{
public:
    struct Brush
    {
        BrushKind kind = BrushKind::pen;
        QRgb color = 0xFF000000;
        double width = 1;
        // Clears what was painted before it instead of painting; painted as a round pen.
        bool erases = false;
        bool operator==(const Brush &other) const = default;
    };

    // The widest brush a stroke may have, in content pixels: far beyond any brush a user picks, and
    // a bound on the work of painting a stored stroke.
    static constexpr double maxWidth = 256;

    // clip, when set, is the region the stroke keeps to. brush.width lies in (0, maxWidth].
    BrushDrawable(PointList points, const Brush &brush, StrokeDynamics dynamics = {}, RegionMaskPtr clip = nullptr,
                  bool hidden = false);

    const Brush &brush() const { return m_brush; }
    const StrokeDynamics &dynamics() const { return m_dynamics; }
    const RegionMaskPtr &clip() const { return m_clip; }
    BrushKind paintedKind() const { return m_brush.erases ? BrushKind::pen : m_brush.kind; }

    void draw(QPainter &canvas, const QSizeF &size) const override;
    void drawPart(QPainter &canvas, const QRectF &area) const override;
    qreal reach() const override;

    PathDrawablePtr withPoints(PointList points) const override;

protected:
    PathDrawablePtr grownBy(const QPointF &point, StrokeDynamics::Point dynamics) const override;
    bool paintsLike(const PathDrawable &other) const override;

private:
    // How the stroke lays onto what is painted.
    QPainter::CompositionMode compositionMode() const;
    // Paints the stroke where it meets area (content coordinates), or all of it.
    void paint(QPainter &canvas, const std::optional<QRectF> &area) const;
    // Adds the segments that may reach area (all of them without one) to coverage, whose pixels
    // toTarget maps content to.
    void addSegments(StrokeCoverage &coverage, const QTransform &toTarget, const std::optional<QRectF> &area) const;

    const Brush m_brush;
    const StrokeDynamics m_dynamics;
    const RegionMaskPtr m_clip;
};

using BrushDrawablePtr = std::shared_ptr<const BrushDrawable>;

} // namespace scribbo
