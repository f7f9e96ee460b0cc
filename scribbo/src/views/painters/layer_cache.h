#pragma once

#include "../../controllers/drawables/drawable_list.h"

#include <QImage>
#include <QTransform>

namespace scribbo {

// A rendering of the drawables' layer, kept between frames so that a frame only draws what was
// added since the last one. The cached pixels are exactly what a full repaint would give: the
// same drawables are drawn in the same order onto the same kind of image.
class LayerCache
{
public:
    // Where the layer is shown: the target's size and pixel ratio and the content's transform.
    struct Frame
    {
        QSize size;
        qreal ratio = 1;
        QTransform transform;
        QSizeF contentSize;
        bool operator==(const Frame &other) const = default;
    };

    // The layer of drawables[0, count) for frame, drawing only what the cache lacks. The cache
    // is rebuilt when the frame changed or the drawables under the new ones changed (an undo).
    const QImage &layer(const DrawableList &drawables, qsizetype count, const Frame &frame);

private:
    bool extend(const DrawableList &drawables, qsizetype count);
    void rebuild(const DrawableList &drawables, qsizetype count);
    void draw(const DrawableList &drawables, qsizetype from, qsizetype to);

    QImage m_image;
    Frame m_frame;
    DrawableList m_source;
    qsizetype m_count = 0;
};

} // namespace scribbo
