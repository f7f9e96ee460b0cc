/*
 * Maps a tool or a brush kind to a translation key and returns the text translated at the time of
 * the call. Nothing is remembered, so a caller has to ask again after a language change. The
 * switches have no default branch, which lets a compiler warn about an enumerator without a case.
 */
#include "app/modules/paint/paint_tool_tips.h"

#include "framework/core/translations.h"

namespace PaintToolTips {
QString text(Tool tool)
{
    switch (tool) {
    case Tool::back:
        return translate(QStringLiteral("tipBack"));
    case Tool::render:
        return translate(QStringLiteral("tipRender"));
    case Tool::saveDraft:
        return translate(QStringLiteral("tipSaveDraft"));
    case Tool::undo:
        return translate(QStringLiteral("tipUndo"));
    case Tool::redo:
        return translate(QStringLiteral("tipRedo"));
    case Tool::erase:
        return translate(QStringLiteral("tipErase"));
    case Tool::fill:
        return translate(QStringLiteral("tipFill"));
    case Tool::draw:
        return translate(QStringLiteral("tipDraw"));
    case Tool::color:
        // The one key here without the tip prefix, so a search for that prefix misses it.
        return translate(QStringLiteral("pickColor"));
    case Tool::pick:
        return translate(QStringLiteral("tipEyedropper"));
    case Tool::insideLines:
        return translate(QStringLiteral("tipInsideLines"));
    }
    // Reached only by a value outside the enumeration, which gets an empty text.
    return {};
}

QString text(scribbo::BrushKind kind)
{
    using scribbo::BrushKind;
    switch (kind) {
    case BrushKind::pen:
        return translate(QStringLiteral("tipPen"));
    case BrushKind::marker:
        return translate(QStringLiteral("tipMarker"));
    case BrushKind::crayon:
        return translate(QStringLiteral("tipCrayon"));
    case BrushKind::pencil:
        return translate(QStringLiteral("tipPencil"));
    case BrushKind::watercolor:
        return translate(QStringLiteral("tipWatercolor"));
    case BrushKind::airbrush:
        return translate(QStringLiteral("tipAirbrush"));
    }
    return {};
}
} // namespace PaintToolTips
