#include "layer_cache.h"

#include "../../controllers/drawables/grouped_drawable.h"

#include <QPainter>

#include <cstring>

namespace scribbo {

const QImage &LayerCache::layer(const DrawableList &drawables, qsizetype count, const Frame &frame)
{
    if (m_image.isNull() || !(frame == m_frame)) {
        m_frame = frame;
        rebuild(drawables, count);
    } else if (!extend(drawables, count) && !replaceLast(drawables, count)) {
        rebuild(drawables, count);
    }
    m_source = drawables;
    m_count = count;
    return m_image;
}

bool LayerCache::extend(const DrawableList &drawables, qsizetype count)
{
    if (count < m_count)
        return false;
    if (m_source.commonPrefixLength(drawables) >= m_count) {
        if (count > m_count)
            m_below = QImage();
        draw(drawables, m_count, count);
        return true;
    }
    // An erasing stroke starts by grouping everything drawn so far; a group paints exactly as its
    // members inline, so a cache of those members is a cache of the group.
    if (count == 0)
        return false;
    const auto group = std::dynamic_pointer_cast<const GroupedDrawable>(drawables.at(0));
    if (!group || group->drawables().size() < m_count || m_source.commonPrefixLength(group->drawables()) < m_count)
        return false;
    m_below = QImage();
    draw(group->drawables(), m_count, group->drawables().size());
    draw(drawables, 1, count);
    return true;
}

bool LayerCache::replaceLast(const DrawableList &drawables, qsizetype count)
{
    if (count == 0 || count != m_count || m_source.commonPrefixLength(drawables) != count - 1)
        return false;
    // The first replacement pays for a rebuild and keeps what lies under the last drawable.
    if (m_below.isNull()) {
        rebuild(drawables, count - 1);
        m_below = m_image.copy();
    } else {
        std::memcpy(m_image.bits(), m_below.constBits(), size_t(m_image.sizeInBytes()));
    }
    draw(drawables, count - 1, count);
    return true;
}

void LayerCache::rebuild(const DrawableList &drawables, qsizetype count)
{
    m_below = QImage();
    m_image = QImage(m_frame.size * m_frame.ratio, QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(m_frame.ratio);
    m_image.fill(Qt::transparent);
    draw(drawables, 0, count);
}

void LayerCache::draw(const DrawableList &drawables, qsizetype from, qsizetype to)
{
    if (from >= to)
        return;
    QPainter painter(&m_image);
    painter.setWorldTransform(m_frame.transform);
    for (qsizetype index = from; index < to; ++index)
        drawables.at(index)->draw(painter, m_frame.contentSize);
}

} // namespace scribbo
