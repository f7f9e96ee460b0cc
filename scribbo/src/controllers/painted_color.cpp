/*
 * Finds the colour at a point by drawing the drawables in list order onto one pixel and reading it
 * back.
 */
#include "painted_color.h"

#include "painter_controller.h"

#include <QImage>
#include <QPainter>

namespace scribbo {

std::optional<QRgb> paintedColorAt(const PainterController &controller, const QPointF &content)
{
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(Qt::transparent);
    {
        QPainter painter(&pixel);
        // Moves the point onto the pixel's centre: content (10, 20) is shifted by (-9.5, -19.5) to
        // (0.5, 0.5).
        painter.translate(QPointF(0.5, 0.5) - content);
        const DrawableList &drawables = controller.value().drawables();
        for (qsizetype index = 0; index < drawables.size(); ++index)
            drawables.at(index)->draw(painter, controller.contentSize());
    }
    const QRgb painted = qUnpremultiply(pixel.pixel(0, 0));
    if (qAlpha(painted) == 0)
        return std::nullopt;
    return painted;
}

} // namespace scribbo
