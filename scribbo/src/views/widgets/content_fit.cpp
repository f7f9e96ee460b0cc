/*
 * Derives the size and the transform that place the content in a view.
 */
#include "content_fit.h"

#include "../../controllers/painter_controller.h"

#include <algorithm>

namespace scribbo {

QSizeF contentSizeIn(const PainterController &controller, const QSizeF &viewSize)
{
    const QSizeF own = controller.contentSize();
    return own.isEmpty() ? viewSize : own;
}

QTransform contentToView(const PainterController &controller, const QSizeF &viewSize)
{
    const QSizeF content = controller.contentSize();
    // The smaller ratio keeps both axes inside: 400 by 200 content in an 800 by 300 view gets
    // min(2, 1.5) = 1.5.
    const qreal fit = content.isEmpty() || viewSize.isEmpty()
            ? 1.0
            : std::min(viewSize.width() / content.width(), viewSize.height() / content.height());
    return QTransform::fromScale(fit, fit) * controller.zoomTransform();
}

} // namespace scribbo
