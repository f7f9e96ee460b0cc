#pragma once

#include <QSizeF>
#include <QTransform>

namespace scribbo {

class PainterController;

// The size the painting is drawn at, in content coordinates: the controller's content size, or
// viewSize when the content has no size of its own.
QSizeF contentSizeIn(const PainterController &controller, const QSizeF &viewSize);

// Content coordinates to the coordinates of a view of viewSize: the content scaled uniformly to
// fit the view, anchored at its top-left corner, then the canvas's zoom and pan.
QTransform contentToView(const PainterController &controller, const QSizeF &viewSize);

} // namespace scribbo
