/*
 * Gives short access to a controller's drawables and free-hand settings. Readers go through the
 * controller's current value, while setters build a changed copy of the nested records and hand it
 * to setValue, so receivers of valueChanged hear of it. None of these changes is recorded for
 * undo.
 */
#include "painter_controller_helper_extension.h"

namespace scribbo {

namespace {

// Rebuilds from the inside out: free-hand settings, then all settings, then the value. The
// settings object is new each time, so even setting the current mode again makes an unequal value
// and announces a change.
void changeFreeStyle(PainterController &controller, const FreeStyleSettings::Changes &changes)
{
    const PainterControllerValue &value = controller.value();
    const PainterSettings settings = value.settings().copyWith(
            PainterSettings::Changes().withFreeStyle(value.settings().freeStyle().copyWith(changes)));
    controller.setValue(value.copyWith(PainterControllerValue::Changes().withSettings(settings)));
}

} // namespace

DrawableList drawables(const PainterController &controller)
{
    return controller.value().drawables();
}

// The reference points into the controller's current value; copy what must outlast the next change
// of settings.
const FreeStyleSettings &freeStyleSettings(const PainterController &controller)
{
    return controller.value().settings().freeStyle();
}

FreeStyleMode freeStyleMode(const PainterController &controller)
{
    return freeStyleSettings(controller).mode();
}

void setFreeStyleMode(PainterController &controller, FreeStyleMode mode)
{
    changeFreeStyle(controller, FreeStyleSettings::Changes().withMode(mode));
}

QRgb freeStyleColor(const PainterController &controller)
{
    return freeStyleSettings(controller).color();
}

void setFreeStyleColor(PainterController &controller, QRgb color)
{
    changeFreeStyle(controller, FreeStyleSettings::Changes().withColor(color));
}

void pickFreeStyleColor(PainterController &controller, QRgb color)
{
    const QRgb before = freeStyleColor(controller);
    // Picking the current colour again must not overwrite the second one. From black, picking red
    // gives red with black as second; picking red once more keeps black, where going on would make
    // both red.
    if (before == color)
        return;
    changeFreeStyle(controller, FreeStyleSettings::Changes().withColor(color).withSecondColor(before));
}

double freeStyleStrokeWidth(const PainterController &controller)
{
    return freeStyleSettings(controller).strokeWidth();
}

void setFreeStyleStrokeWidth(PainterController &controller, double strokeWidth)
{
    changeFreeStyle(controller, FreeStyleSettings::Changes().withStrokeWidth(strokeWidth));
}

BrushKind freeStyleBrush(const PainterController &controller)
{
    return freeStyleSettings(controller).brush();
}

void setFreeStyleBrush(PainterController &controller, BrushKind brush)
{
    changeFreeStyle(controller, FreeStyleSettings::Changes().withBrush(brush));
}

bool freeStyleInsideLines(const PainterController &controller)
{
    return freeStyleSettings(controller).insideLines();
}

void setFreeStyleInsideLines(PainterController &controller, bool insideLines)
{
    changeFreeStyle(controller, FreeStyleSettings::Changes().withInsideLines(insideLines));
}

} // namespace scribbo
