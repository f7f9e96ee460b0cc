/*
 * Keeps a single rendered background and draws it again only when the background or the frame
 * differs from the last call.
 */
#include "background_cache.h"

#include <QPainter>

namespace scribbo {

const QImage &BackgroundCache::image(const BackgroundDrawablePtr &background, const LayerCache::Frame &frame)
{
    if (!m_image.isNull() && background == m_background && frame == m_frame)
        return m_image;
    m_background = background;
    m_frame = frame;
    // Device pixels: a 100 by 50 frame at ratio 2 needs 200 by 100.
    m_image = QImage(frame.size * frame.ratio, QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(frame.ratio);
    m_image.fill(Qt::transparent);
    QPainter painter(&m_image);
    painter.setWorldTransform(frame.transform);
    background->draw(painter, frame.contentSize);
    return m_image;
}

} // namespace scribbo
