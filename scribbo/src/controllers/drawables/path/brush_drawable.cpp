#include "brush_drawable.h"

#include "brush_profile.h"

#include <QPaintDevice>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <utility>

namespace scribbo {

namespace {

// Dynamics can widen a stroke to twice the brush's width at most.
constexpr qreal maxWidthFactor = 255 / 128.0;

// Turns the coverage levels of target (device pixels) into the stroke's premultiplied colour:
// each level scaled by the brush's opacity and grain and cut to the region, all taken at the
// content point under the pixel's centre.
QImage colored(const QImage &coverage, const QRect &target, const QTransform &toContent, QRgb color, qreal opacity,
               BrushProfile::Grain grain, const RegionMask *clip)
{
    QImage image(coverage.size(), QImage::Format_ARGB32_Premultiplied);
    const qreal alpha = opacity * qAlpha(color) / 255.0;
    const int red = qRed(color);
    const int green = qGreen(color);
    const int blue = qBlue(color);
    qreal clipScaleX = 0;
    qreal clipScaleY = 0;
    if (clip) {
        clipScaleX = clip->mask().width() / clip->rect().width();
        clipScaleY = clip->mask().height() / clip->rect().height();
    }
    for (int y = 0; y < coverage.height(); ++y) {
        const auto *levels = reinterpret_cast<const QRgb *>(coverage.constScanLine(y));
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < coverage.width(); ++x) {
            const int level = qBlue(levels[x]);
            if (level == 0) {
                line[x] = 0;
                continue;
            }
            qreal a = alpha * level / 255.0;
            if (grain != BrushProfile::Grain::none || clip) {
                const QPointF content = toContent.map(QPointF(target.x() + x + 0.5, target.y() + y + 0.5));
                if (clip) {
                    const qreal maskX = std::floor((content.x() - clip->rect().x()) * clipScaleX);
                    const qreal maskY = std::floor((content.y() - clip->rect().y()) * clipScaleY);
                    if (!(maskX >= 0 && maskY >= 0 && maskX < clip->mask().width() && maskY < clip->mask().height())
                        || !clip->test(int(maskX), int(maskY))) {
                        line[x] = 0;
                        continue;
                    }
                }
                a *= BrushProfile::grainAt(grain, content.x(), content.y());
            }
            const int opaque = int(a * 255 + 0.5);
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
}

qreal BrushDrawable::reach() const
{
    const qreal widest = m_dynamics.isEmpty() ? 1 : maxWidthFactor;
    return strokeWidth() * BrushProfile::of(paintedKind()).widthScale * widest / 2;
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
    const auto *brush = dynamic_cast<const BrushDrawable *>(&other);
    return brush && brush->m_brush == m_brush && brush->m_clip == m_clip
            && brush->m_dynamics.isEmpty() == m_dynamics.isEmpty();
}

QPen BrushDrawable::pen() const
{
    return QPen(QColor::fromRgba(m_brush.color), strokeWidth() * BrushProfile::of(paintedKind()).widthScale,
                Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPainter::CompositionMode BrushDrawable::compositionMode() const
{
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
    QPolygonF outline;
    for (qsizetype index = 0; index < points().size(); ++index)
        outline.append(points().at(index));
    const qreal reach = this->reach();
    const QRect deviceRect(0, 0, device->width(), device->height());
    // Bounded by the device before it is mapped there, so no width or point maps out of range.
    QRectF painted = outline.boundingRect().adjusted(-reach, -reach, reach, reach)
            & toDevice.inverted().mapRect(QRectF(deviceRect)).adjusted(-1, -1, 1, 1);
    if (area)
        painted &= *area;
    if (m_clip)
        painted &= m_clip->rect();
    // Anti-aliasing may touch one more pixel around the outline.
    QRect target = toDevice.mapRect(painted).toAlignedRect().adjusted(-1, -1, 1, 1).intersected(deviceRect);
    if (canvas.hasClipping())
        target &= toDevice.mapRect(canvas.clipBoundingRect()).toAlignedRect();
    if (target.isEmpty())
        return;

    QImage coverage(target.size(), QImage::Format_RGB32);
    coverage.fill(Qt::black);
    {
        QPainter levels(&coverage);
        levels.setRenderHint(QPainter::Antialiasing);
        levels.setTransform(toDevice * QTransform::fromTranslate(-target.x(), -target.y()));
        paintCoverage(levels, area);
    }
    const BrushProfile &profile = BrushProfile::of(paintedKind());
    const QRgb color = m_brush.erases ? qRgb(0, 0, 0) : m_brush.color;
    QImage image = colored(coverage, target, toDevice.inverted(), color, m_brush.erases ? 1 : profile.opacity,
                           m_brush.erases ? BrushProfile::Grain::none : profile.grain, m_clip.get());
    const qreal ratio = device->devicePixelRatio();
    image.setDevicePixelRatio(ratio);
    canvas.save();
    canvas.resetTransform();
    canvas.setCompositionMode(compositionMode());
    canvas.drawImage(QPointF(target.topLeft()) / ratio, image);
    canvas.restore();
}

void BrushDrawable::paintCoverage(QPainter &coverage, const std::optional<QRectF> &area) const
{
    for (const BrushProfile::Band &band : BrushProfile::of(paintedKind()).bands) {
        // Lighten keeps the higher of two opaque greys: coverage joins by its maximum.
        coverage.setCompositionMode(band.replaces ? QPainter::CompositionMode_Source : QPainter::CompositionMode_Lighten);
        paintBand(coverage, band.widthFactor, band.level, area);
    }
}

void BrushDrawable::paintBand(QPainter &coverage, qreal widthFactor, qreal level, const std::optional<QRectF> &area) const
{
    const qreal width = strokeWidth() * BrushProfile::of(paintedKind()).widthScale * widthFactor;
    const auto grey = [](qreal value) {
        const int shade = std::clamp(int(value * 255 + 0.5), 0, 255);
        return QColor(shade, shade, shade);
    };
    const PointList &points = this->points();
    if (points.size() == 1) {
        const StrokeDynamics::Point held = m_dynamics.at(0);
        coverage.setPen(QPen(grey(level * held.opacityFactor()), width * held.widthFactor(), Qt::SolidLine, Qt::RoundCap));
        coverage.drawPoint(points.first());
        return;
    }
    if (m_dynamics.isEmpty()) {
        // One path at one width: Qt joins its segments without seams.
        coverage.setPen(QPen(grey(level), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        coverage.setBrush(Qt::NoBrush);
        const QPainterPath part = area ? partNear(*area) : path();
        if (part.length() == 0)
            coverage.drawPoint(points.first());
        else
            coverage.drawPath(part);
        return;
    }
    // Each segment at the width and level of its ends; round caps join them.
    const auto paintSegment = [&](qsizetype index) {
        const StrokeDynamics::Point from = m_dynamics.at(index - 1);
        const StrokeDynamics::Point to = m_dynamics.at(index);
        const qreal factor = (from.widthFactor() + to.widthFactor()) / 2;
        const qreal opacity = (from.opacityFactor() + to.opacityFactor()) / 2;
        coverage.setPen(QPen(grey(level * opacity), width * factor, Qt::SolidLine, Qt::RoundCap));
        coverage.drawLine(points.at(index - 1), points.at(index));
    };
    if (area) {
        forEachSegmentNear(*area, paintSegment);
    } else {
        for (qsizetype index = 1; index < points.size(); ++index)
            paintSegment(index);
    }
}

} // namespace scribbo
