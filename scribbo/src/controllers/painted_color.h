#pragma once

#include <QPointF>
#include <QRgb>

#include <optional>

namespace scribbo {

class PainterController;

// The colour the painting shows at a point of the content, as the canvas paints it: every
// drawable, erasures included, over one transparent pixel centred on the point. None where the
// pixel stays clear of paint.
std::optional<QRgb> paintedColorAt(const PainterController &controller, const QPointF &content);

} // namespace scribbo
