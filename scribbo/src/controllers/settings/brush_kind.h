#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace scribbo {

// How a drawing stroke lays its colour down. The values are stored in painting documents: a
// value keeps its number for good, and a new kind takes the next one.
enum class BrushKind : std::uint8_t {
    // Round, opaque as its colour.
    pen = 0,
    // Translucent and flat: a stroke crossing itself stays one even tone; strokes build up.
    marker = 1,
    // Waxy colour broken by the grain of the paper.
    crayon = 2,
    // Thin and grainy.
    pencil = 3,
    // Thin wash with soft wet edges, colour pooled at the rim; overlapping strokes mix.
    watercolor = 4,
    // Soft spray, densest along the middle of the stroke.
    airbrush = 5,
};

constexpr std::array<BrushKind, 6> allBrushKinds { BrushKind::pen,    BrushKind::marker,     BrushKind::crayon,
                                                   BrushKind::pencil, BrushKind::watercolor, BrushKind::airbrush };

// The kind stored as value, or nothing for a number no kind has (yet).
std::optional<BrushKind> brushKindOf(int value);

// "BrushKind." followed by the kind's name.
QString toString(BrushKind kind);

} // namespace scribbo
