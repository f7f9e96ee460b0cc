#pragma once

#include "../controllers/painter_controller.h"

namespace scribbo {

// Shorthands for the free-style settings of a controller. Every setter builds new settings and
// replaces the value, so listeners are called even when the member already had that value.
DrawableList drawables(const PainterController &controller);
const FreeStyleSettings &freeStyleSettings(const PainterController &controller);

FreeStyleMode freeStyleMode(const PainterController &controller);
void setFreeStyleMode(PainterController &controller, FreeStyleMode mode);

QRgb freeStyleColor(const PainterController &controller);
void setFreeStyleColor(PainterController &controller, QRgb color);
// A colour the user settles on: it becomes the colour, and the one it replaces the second colour.
void pickFreeStyleColor(PainterController &controller, QRgb color);

double freeStyleStrokeWidth(const PainterController &controller);
void setFreeStyleStrokeWidth(PainterController &controller, double strokeWidth);

BrushKind freeStyleBrush(const PainterController &controller);
void setFreeStyleBrush(PainterController &controller, BrushKind brush);

bool freeStyleInsideLines(const PainterController &controller);
void setFreeStyleInsideLines(PainterController &controller, bool insideLines);

} // namespace scribbo
