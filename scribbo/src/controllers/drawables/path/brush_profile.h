#pragma once

#include "../../settings/brush_kind.h"
#include "stroke_dynamics.h"

#include <QPainter>

namespace scribbo {

// What makes one brush kind look as it does: the shape of its stroke across its width, its
// opacity, the grain it breaks into and how it lays onto what is painted.
struct BrushProfile
{
    enum class Grain { none, crayon, pencil, watercolor, airbrush };

    enum class Section { solid, wash, spray };

    // The brush's stroke width relative to the width the user chose.
    qreal widthScale = 1;
    qreal opacity = 1;
    // The shape of the stroke across its width.
    Section section = Section::solid;
    Grain grain = Grain::none;
    QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;

    static const BrushProfile &of(BrushKind kind);

    // The stroke's coverage (0 to 1) at a point whose distance from the stroke's spine is
    // distance of its radius there: 0 on the spine, 1 at its edge.
    qreal levelAt(qreal distance) const;

    // How a tablet pen's pressure (0 to 1) and tilt (0 upright to 1 flat) change this kind's
    // width and opacity at a point.
    static StrokeDynamics::Point dynamics(BrushKind kind, qreal pressure, qreal tilt);

    // The grain's strength at a content point: 1 lets the colour through whole, 0 not at all.
    // The same point always gives the same value, at any zoom and in any capture.
    static qreal grainAt(Grain grain, qreal x, qreal y);
};

} // namespace scribbo
