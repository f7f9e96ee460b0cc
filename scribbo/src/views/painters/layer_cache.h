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
    // While the last drawable is replaced time after time (a gradient fill following the
    // pointer), the layer under it is kept, and only the new last drawable is drawn.
    const QImage &layer(const DrawableList &drawables, qsizetype count, const Frame &frame);

private:
    bool extend(const DrawableList &drawables, qsizetype count);
    bool replaceLast(const DrawableList &drawables, qsizetype count);
    void rebuild(const DrawableList &drawables, qsizetype count);
    void draw(const DrawableList &drawables, qsizetype from, qsizetype to);

    QImage m_image;
    // The layer of the m_count - 1 drawables under the last, while the last is being replaced.
    QImage m_below;
    Frame m_frame;
    DrawableList m_source;
    qsizetype m_count = 0;
};

} // namespace scribbo
