#pragma once

#include "../../controllers/drawables/background/background_drawable.h"
#include "layer_cache.h"

namespace scribbo {

// The background rendered once per frame geometry, so that repainting part of the canvas copies
// pixels instead of scaling the picture again, and every part shows exactly the same pixels.
class BackgroundCache
{
public:
    const QImage &image(const BackgroundDrawablePtr &background, const LayerCache::Frame &frame);

private:
    QImage m_image;
    BackgroundDrawablePtr m_background;
    LayerCache::Frame m_frame;
};

} // namespace scribbo
