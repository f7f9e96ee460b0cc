/*
 * Turns free-hand modes and brush kinds into their qualified names, and stored numbers back into
 * brush kinds.
 */
#include "free_style_settings.h"

namespace scribbo {

QString toString(FreeStyleMode mode)
{
    switch (mode) {
    case FreeStyleMode::none:
        return QStringLiteral("FreeStyleMode.none");
    case FreeStyleMode::draw:
        return QStringLiteral("FreeStyleMode.draw");
    case FreeStyleMode::fill:
        return QStringLiteral("FreeStyleMode.fill");
    case FreeStyleMode::erase:
        return QStringLiteral("FreeStyleMode.erase");
    case FreeStyleMode::pick:
        return QStringLiteral("FreeStyleMode.pick");
    }
    // Reached only by a value that matches no enumerator; the result is then a null string.
    return {};
}

std::optional<BrushKind> brushKindOf(int value)
{
    // Searching the list instead of casting rejects unknown numbers: 5 gives airbrush, while 6 or
    // -1 gives nothing. A new kind must therefore be added to allBrushKinds too, or its stored
    // number is not recognised.
    for (const BrushKind kind : allBrushKinds) {
        if (int(kind) == value)
            return kind;
    }
    return std::nullopt;
}

QString toString(BrushKind kind)
{
    switch (kind) {
    case BrushKind::pen:
        return QStringLiteral("BrushKind.pen");
    case BrushKind::marker:
        return QStringLiteral("BrushKind.marker");
    case BrushKind::crayon:
        return QStringLiteral("BrushKind.crayon");
    case BrushKind::pencil:
        return QStringLiteral("BrushKind.pencil");
    case BrushKind::watercolor:
        return QStringLiteral("BrushKind.watercolor");
    case BrushKind::airbrush:
        return QStringLiteral("BrushKind.airbrush");
    }
    return {};
}

} // namespace scribbo
