/*
 * Draws icons as text: the bundled font is registered once, and each glyph is painted into a
 * transparent pixmap, which icon() collects at two densities.
 */
#include "framework/core/icons.h"

#include <QFontDatabase>
#include <QPainter>

namespace {
QString iconFamily()
{
    static const QString family = [] {
        // A font that fails to load yields no families, and the empty name is then kept for the
        // rest of the run.
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/icons.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}
} // namespace

namespace Icons {
QFont font(int pixelSize)
{
    QFont iconFont(iconFamily());
    iconFont.setPixelSize(pixelSize);
    // Without merging, a glyph missing from this font is not borrowed from another one.
    iconFont.setStyleStrategy(QFont::NoFontMerging);
    return iconFont;
}

QPixmap pixmap(char32_t glyph, const QColor &color, int size, qreal devicePixelRatio)
{
    // Size 24 at ratio 2 allocates 48 by 48 pixels, while the painter below still works in 24 by
    // 24 logical units.
    QPixmap result(QSize(size, size) * devicePixelRatio);
    result.setDevicePixelRatio(devicePixelRatio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(size));
    painter.setPen(color);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString::fromUcs4(&glyph, 1));
    return result;
}

QIcon icon(char32_t glyph, const QColor &color, int size)
{
    QIcon result;
    // A disabled button's glyph fades well away from an enabled one's, in either theme.
    QColor faded = color;
    faded.setAlphaF(color.alphaF() * 0.3);
    for (const qreal ratio : {1.0, 2.0}) {
        result.addPixmap(pixmap(glyph, color, size, ratio));
        result.addPixmap(pixmap(glyph, faded, size, ratio), QIcon::Disabled);
    }
    return result;
}
} // namespace Icons
