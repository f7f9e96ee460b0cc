/*
 * Paints a stroke by computing its coverage in device pixels, turning that into a premultiplied
 * image and drawing the image onto the canvas. draw() and drawPart() both go through paint(),
 * which narrows the work to a target rectangle, has addSegments() fill a StrokeCoverage of that
 * size, and passes it to colored() for opacity, grain and clipping. Coverage and image share the
 * target's top-left corner as their origin, while grain and clip are looked up in content
 * coordinates. The object is immutable, so growing or re-pointing a stroke builds a new one.
 */
#include "brush_drawable.h"

#include "brush_profile.h"
#include "stroke_coverage.h"

#include <QPaintDevice>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace scribbo {

namespace {

// Dynamics can widen a stroke to twice the brush's width at most.
constexpr qreal maxWidthFactor = 255 / 128.0;

// The stroke's premultiplied colour over target (device pixels): each pixel's coverage scaled by
// the brush's opacity and grain and cut to the region, all taken at the content point under the
// pixel's centre.
QImage colored(const StrokeCoverage &coverage, const QRect &target, const QTransform &toContent, QRgb color,
               const BrushProfile &profile, BrushProfile::Grain grain, const RegionMask *clip)
{
    // A new QImage holds uninitialised pixels, so the loop has to write every one, including 0
    // where nothing is painted.
    QImage image(target.size(), QImage::Format_ARGB32_Premultiplied);
    const float alpha = float(profile.opacity * qAlpha(color) / 255.0);
    const int red = qRed(color);
    const int green = qGreen(color);
    const int blue = qBlue(color);
    // Mask pixels per content unit: a mask 200 pixels wide over a rectangle 100 wide gives 2.
    qreal clipScaleX = 0;
    qreal clipScaleY = 0;
    if (clip) {
        clipScaleX = clip->mask().width() / clip->rect().width();
        clipScaleY = clip->mask().height() / clip->rect().height();
    }
    for (int y = 0; y < target.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < target.width(); ++x) {
            if (!coverage.isCovered(x, y)) {
                line[x] = 0;
                continue;
            }
            float a = alpha * coverage.levelAt(x, y, profile);
            if (grain != BrushProfile::Grain::none || clip) {
                const QPointF content = toContent.map(QPointF(target.x() + x + 0.5, target.y() + y + 0.5));
                if (clip) {
                    // Floor instead of a plain int cast: a point just left of the region, at -0.3,
                    // must become -1 and be rejected, not truncate to column 0.
                    const qreal maskX = std::floor((content.x() - clip->rect().x()) * clipScaleX);
                    const qreal maskY = std::floor((content.y() - clip->rect().y()) * clipScaleY);
                    // Tested while still floating point and in negated form, so NaN and values too
                    // large for int are rejected before the casts.
                    if (!(maskX >= 0 && maskY >= 0 && maskX < clip->mask().width() && maskY < clip->mask().height())
                        || !clip->test(int(maskX), int(maskY))) {
                        line[x] = 0;
                        continue;
                    }
                }
                a *= float(BrushProfile::grainAt(grain, content.x(), content.y()));
            }
            // Premultiplied format needs each channel scaled by the final alpha: a = 0.5 gives
            // opaque 128, and red 200 is stored as 200 * 128 / 255 = 100.
            const int opaque = std::clamp(int(a * 255 + 0.5f), 0, 255);
            line[x] = qRgba(red * opaque / 255, green * opaque / 255, blue * opaque / 255, opaque);
        }
    }
    return image;
}

} // namespace

BrushDrawable::BrushDrawable(PointList points, const Brush &brush, StrokeDynamics dynamics, RegionMaskPtr clip, bool hidden)
    : PathDrawable(std::move(points), brush.width, hidden),
      m_brush(brush),
      m_dynamics(std::move(dynamics)),
      m_clip(std::move(clip))
{
    // Written as a negation so that a NaN width is refused too. Empty points have already been
    // refused by the PathDrawable constructor.
    if (!(brush.width > 0 && brush.width <= maxWidth))
        throw std::invalid_argument("A brush's width must lie in (0, 256].");
}

qreal BrushDrawable::reach() const
{
    // With the pen kind at width 10 the reach is 6 without dynamics and about 10.96 with them. Too
    // small a value here would cut the stroke's edges off in paint() and skip segments in
    // forEachSegmentNear().
    const qreal widest = m_dynamics.isEmpty() ? 1 : maxWidthFactor;
    // The edge's anti-aliasing reaches half a device pixel further: a content pixel covers it at
    // any scale the canvas shows the painting at.
    return strokeWidth() * BrushProfile::of(paintedKind()).widthScale * widest / 2 + 1;
}

PathDrawablePtr BrushDrawable::withPoints(PointList points) const
{
    return std::make_shared<BrushDrawable>(std::move(points), m_brush, m_dynamics.detached(), m_clip);
}

PathDrawablePtr BrushDrawable::grownBy(const QPointF &point, StrokeDynamics::Point dynamics) const
{
    // A stroke begun without a pen's dynamics keeps the brush's defaults to its end.
    return std::make_shared<BrushDrawable>(points().appended(point), m_brush,
                                           m_dynamics.isEmpty() ? m_dynamics : m_dynamics.appended(dynamics), m_clip);
}

bool BrushDrawable::paintsLike(const PathDrawable &other) const
{
    // Null when other is a different class of stroke. Clips match only if both strokes share the
    // same mask object; an equal mask held elsewhere counts as different.
    const auto *brush = dynamic_cast<const BrushDrawable *>(&other);
    return brush && brush->m_brush == m_brush && brush->m_clip == m_clip
            && brush->m_dynamics.isEmpty() == m_dynamics.isEmpty();
}

QPainter::CompositionMode BrushDrawable::compositionMode() const
{
    // DestinationOut removes paint in proportion to the source's alpha, so an eraser's soft edge
    // clears only partly.
    return m_brush.erases ? QPainter::CompositionMode_DestinationOut : BrushProfile::of(paintedKind()).composition;
}

void BrushDrawable::draw(QPainter &canvas, const QSizeF &) const
{
    paint(canvas, std::nullopt);
}

void BrushDrawable::drawPart(QPainter &canvas, const QRectF &area) const
{
    paint(canvas, area);
}

void BrushDrawable::paint(QPainter &canvas, const std::optional<QRectF> &area) const
{
    QPaintDevice *device = canvas.device();
    if (!device)
        return;
    const QTransform toDevice = canvas.deviceTransform();
    const QRect deviceRect(0, 0, device->width(), device->height());
    // Bounded by the device before it is mapped there, so no width or point maps out of range.
    QRectF painted = toDevice.inverted().mapRect(QRectF(deviceRect)).adjusted(-1, -1, 1, 1);
    // No reach is added to area: only pixels inside it are wanted, and forEachSegmentNear() does
    // the widening when it picks segments. The whole stroke needs it, since its points mark only
    // the spine.
    if (area) {
        painted &= *area;
    } else {
        QPolygonF outline;
        for (qsizetype index = 0; index < points().size(); ++index)
            outline.append(points().at(index));
        const qreal reach = this->reach();
        painted &= outline.boundingRect().adjusted(-reach, -reach, reach, reach);
    }
    if (m_clip)
        painted &= m_clip->rect();
    // Anti-aliasing may touch one more pixel around the outline.
    QRect target = toDevice.mapRect(painted).toAlignedRect().adjusted(-1, -1, 1, 1).intersected(deviceRect);
    if (canvas.hasClipping())
        target &= toDevice.mapRect(canvas.clipBoundingRect()).toAlignedRect();
    if (target.isEmpty())
        return;

    // Content to device, then shifted to the target's corner: with the target at (100, 50), device
    // point (120, 80) becomes pixel (20, 30).
    const QTransform toTarget = toDevice * QTransform::fromTranslate(-target.x(), -target.y());
    StrokeCoverage coverage(target.size());
    addSegments(coverage, toTarget, area);
    const BrushProfile &profile = BrushProfile::of(paintedKind());
    // Opaque black, so that the brush colour's own alpha cannot weaken an eraser.
    const QRgb color = m_brush.erases ? qRgb(0, 0, 0) : m_brush.color;
    QImage image = colored(coverage, target, toDevice.inverted(), color, profile,
                           m_brush.erases ? BrushProfile::Grain::none : profile.grain, m_clip.get());
    // Resetting the transform leaves the device's pixel ratio in force. Giving the image the same
    // ratio and dividing its corner by it keeps one image pixel per device pixel: at ratio 2,
    // corner (100, 50) is drawn at (50, 25) and lands on (100, 50).
    const qreal ratio = device->devicePixelRatio();
    image.setDevicePixelRatio(ratio);
    canvas.save();
    canvas.resetTransform();
    canvas.setCompositionMode(compositionMode());
    canvas.drawImage(QPointF(target.topLeft()) / ratio, image);
    canvas.restore();
}

void BrushDrawable::addSegments(StrokeCoverage &coverage, const QTransform &toTarget, const std::optional<QRectF> &area) const
{
    // The fit and the zoom scale both axes alike.
    const qreal scale = std::sqrt(std::abs(toTarget.determinant()));
    // Half the width in device pixels: at zoom 2 the determinant is 4 and the scale 2, so a pen of
    // width 10 gets radius 10. The absolute value allows for a mirrored transform.
    const float radius = float(strokeWidth() * BrushProfile::of(paintedKind()).widthScale * scale / 2);
    const PointList &points = this->points();
    const auto add = [&](qsizetype from, qsizetype to) {
        const StrokeDynamics::Point heldFrom = m_dynamics.at(from);
        const StrokeDynamics::Point heldTo = m_dynamics.at(to);
        coverage.addSegment(toTarget.map(points.at(from)), toTarget.map(points.at(to)),
                            radius * float(heldFrom.widthFactor()), radius * float(heldTo.widthFactor()),
                            float(heldFrom.opacityFactor()), float(heldTo.opacityFactor()));
    };
    // A tap has no segment, and both loops below would add nothing; a segment from the point to
    // itself stands in for it.
    if (points.size() == 1) {
        add(0, 0);
    } else if (area) {
        forEachSegmentNear(*area, [&](qsizetype index) { add(index - 1, index); });
    } else {
        for (qsizetype index = 1; index < points.size(); ++index)
            add(index - 1, index);
    }
}

} // namespace scribbo
