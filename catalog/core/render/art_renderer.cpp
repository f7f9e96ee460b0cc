/*
 * Draws line art into images by replaying its strokes in order, later ones over earlier ones.
 * lineArt, preview and coloredCover each prepare a background and pass paintStrokes a callback
 * that decides how a closed region is filled; the black outlines are common to all three. No state
 * is kept between calls, and colors come only from the seed and stroke positions, so equal input
 * gives equal colors.
 */
#include "art_renderer.h"

#include "model/stable_hash.h"

#include <QPainter>

#include <functional>

namespace {

using RegionFill = std::function<void(QPainter &, const QPainterPath &, qsizetype index)>;

// The callback runs before the region's own outline is stroked, with the painter scaled to canvas
// units, and must leave the painter as it found it. Its index counts every stroke, not only
// regions.
void paintStrokes(QImage &image, const LineArt &art, const RegionFill &fillRegion)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(image.width() / LineArt::canvasSize.width(), image.height() / LineArt::canvasSize.height());

    const QList<ArtStroke> &strokes = art.strokes();
    for (qsizetype i = 0; i < strokes.size(); ++i) {
        const ArtStroke &stroke = strokes[i];
        if (stroke.kind == ArtStroke::Kind::Region)
            fillRegion(painter, stroke.path, i);
        else if (stroke.kind == ArtStroke::Kind::Solid)
            painter.fillPath(stroke.path, Qt::black);
        painter.strokePath(stroke.path, QPen(Qt::black, stroke.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
}

QImage blankImage(const QSize &size, const QColor &background)
{
    // A new QImage holds uninitialized pixels, so the fill is required; the alpha channel is what
    // lets lineArt stay transparent.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    return image;
}

// Soft colors whose hues stay within a band around the cover's own hue, so a cover looks planned.
QColor pastel(int baseHue, quint64 variation)
{
    // The offset runs from -75 to +74. With base 20 and offset -75, adding 360 gives 305; without
    // it the remainder would be -55, which is no valid hue.
    const int hue = (baseHue + int(variation % 150) - 75 + 360) % 360;
    return QColor::fromHsv(hue, 60 + int((variation >> 12) % 70), 245);
}

} // namespace

namespace ArtRenderer {

QImage lineArt(const LineArt &art, const QSize &size)
{
    QImage image = blankImage(size, Qt::transparent);
    paintStrokes(image, art, [](QPainter &painter, const QPainterPath &path, qsizetype) {
        // A region hides the lines beneath it without painting anything of its own.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillPath(path, Qt::transparent);
        // Without this reset the outline stroked next would erase pixels instead of drawing black.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    });
    return image;
}

QImage preview(const LineArt &art, const QSize &size)
{
    QImage image = blankImage(size, Qt::white);
    paintStrokes(image, art, [](QPainter &painter, const QPainterPath &path, qsizetype) {
        painter.fillPath(path, Qt::white);
    });
    return image;
}

QImage coloredCover(const LineArt &art, const QSize &size, quint64 seed)
{
    const int baseHue = int(stableHash(seed) % 360);
    QImage image = blankImage(size, QColor::fromHsv(baseHue, 45, 250));
    paintStrokes(image, art, [seed, baseHue](QPainter &painter, const QPainterPath &path, qsizetype index) {
        // Book 1 hashes from 131 upward and book 2 from 262, so drawings of up to 131 strokes
        // share no input between neighboring seeds.
        painter.fillPath(path, pastel(baseHue, stableHash(seed * 131 + quint64(index))));
    });
    return image;
}

QImage placeholder(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace ArtRenderer
