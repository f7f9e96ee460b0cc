#include "brush_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace scribbo {

namespace {

BrushProfile profile(qreal widthScale, qreal opacity, BrushProfile::Section section, BrushProfile::Grain grain,
                     QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver)
{
    BrushProfile made;
    made.widthScale = widthScale;
    made.opacity = opacity;
    made.section = section;
    made.grain = grain;
    made.composition = composition;
    return made;
}

// A well-mixed integer hash of a lattice point, to 0..1.
qreal latticeValue(std::int64_t x, std::int64_t y)
{
    auto h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFu) / 65535.0;
}

// Value noise: lattice values blended smoothly between lattice points.
qreal noise(qreal x, qreal y)
{
    const qreal floorX = std::floor(x);
    const qreal floorY = std::floor(y);
    const auto xi = std::int64_t(floorX);
    const auto yi = std::int64_t(floorY);
    const qreal fx = x - floorX;
    const qreal fy = y - floorY;
    const qreal sx = fx * fx * (3 - 2 * fx);
    const qreal sy = fy * fy * (3 - 2 * fy);
    const qreal top = latticeValue(xi, yi) + (latticeValue(xi + 1, yi) - latticeValue(xi, yi)) * sx;
    const qreal bottom = latticeValue(xi, yi + 1) + (latticeValue(xi + 1, yi + 1) - latticeValue(xi, yi + 1)) * sx;
    return top + (bottom - top) * sy;
}

qreal smoothStep(qreal from, qreal to, qreal value)
{
    const qreal t = std::clamp((value - from) / (to - from), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace

const BrushProfile &BrushProfile::of(BrushKind kind)
{
    using Grain = BrushProfile::Grain;
    using Section = BrushProfile::Section;
    static const BrushProfile pen = profile(1, 1, Section::solid, Grain::none);
    static const BrushProfile marker = profile(1.2, 0.5, Section::solid, Grain::none);
    static const BrushProfile crayon = profile(1, 0.95, Section::solid, Grain::crayon);
    static const BrushProfile pencil = profile(0.45, 0.9, Section::solid, Grain::pencil);
    static const BrushProfile watercolor = profile(1.15, 0.6, Section::wash, Grain::watercolor,
                                                   QPainter::CompositionMode_Multiply);
    static const BrushProfile airbrush = profile(1.8, 0.55, Section::spray, Grain::airbrush);
    switch (kind) {
    case BrushKind::pen:
        return pen;
    case BrushKind::marker:
        return marker;
    case BrushKind::crayon:
        return crayon;
    case BrushKind::pencil:
        return pencil;
    case BrushKind::watercolor:
        return watercolor;
    case BrushKind::airbrush:
        return airbrush;
    }
    return pen;
}

qreal BrushProfile::levelAt(qreal distance) const
{
    switch (section) {
    case Section::solid:
        return 1;
    case Section::wash:
        // A lighter wash inside, a rim where the pigment pooled, and a faint wet halo outside it.
        if (distance < 0.8)
            return 0.55 + 0.4 * smoothStep(0.7, 0.8, distance);
        return 0.95 - 0.65 * smoothStep(0.86, 0.92, distance);
    case Section::spray: {
        // Densest along the middle, thinning out to nothing at the edge.
        const qreal outward = std::clamp(distance, 0.0, 1.0);
        return (1 - outward * outward) * (1 - outward * outward);
    }
    }
    return 1;
}

StrokeDynamics::Point BrushProfile::dynamics(BrushKind kind, qreal pressure, qreal tilt)
{
    const qreal p = std::clamp(pressure, 0.0, 1.0);
    const qreal t = std::clamp(tilt, 0.0, 1.0);
    switch (kind) {
    case BrushKind::pen:
        return StrokeDynamics::quantised(0.35 + 0.65 * p, 1);
    case BrushKind::marker:
        return StrokeDynamics::quantised(0.6 + 0.4 * p, 1);
    // Dry media shade with the side of the tip: a tilted pen lays a wider, lighter stroke.
    case BrushKind::crayon:
        return StrokeDynamics::quantised((0.6 + 0.4 * p) * (1 + 1.2 * t), (0.35 + 0.65 * p) * (1 - 0.4 * t));
    case BrushKind::pencil:
        return StrokeDynamics::quantised((0.5 + 0.5 * p) * (1 + 1.5 * t), (0.2 + 0.8 * p) * (1 - 0.5 * t));
    case BrushKind::watercolor:
        return StrokeDynamics::quantised(0.45 + 0.75 * p, 0.6 + 0.4 * p);
    case BrushKind::airbrush:
        return StrokeDynamics::quantised(1, 0.15 + 0.85 * p);
    }
    return StrokeDynamics::quantised(1, 1);
}

qreal BrushProfile::grainAt(Grain grain, qreal x, qreal y)
{
    switch (grain) {
    case Grain::none:
        return 1;
    case Grain::crayon: {
        // Wax catches on the paper's tooth and skips its hollows.
        const qreal tooth = 0.65 * noise(x / 1.3, y / 1.3) + 0.35 * noise(x / 4.1, y / 4.1);
        return 0.12 + 0.88 * smoothStep(0.3, 0.62, tooth);
    }
    case Grain::pencil: {
        const qreal tooth = 0.7 * noise(x / 0.8, y / 0.8) + 0.3 * noise(x / 2.6, y / 2.6);
        return 0.3 + 0.7 * smoothStep(0.22, 0.7, tooth);
    }
    case Grain::watercolor:
        // Pigment settles unevenly: soft blotches with a finer granulation in them.
        return 0.6 + 0.4 * (0.6 * noise(x / 9, y / 9) + 0.4 * noise(x / 3, y / 3));
    case Grain::airbrush:
        // Droplets: each small cell of the paper catches more or less of the spray.
        return 0.25 + 0.75 * latticeValue(std::int64_t(std::floor(x / 0.7)), std::int64_t(std::floor(y / 0.7)));
    }
    return 1;
}

} // namespace scribbo
