#include "art_renderer.h"

#include "model/stable_hash.h"

#include <QPainter>

#include <functional>

namespace {

using RegionFill = std::function<void(QPainter &, const QPainterPath &, qsizetype index)>;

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
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    return image;
}

QColor pastel(quint64 seed)
{
    return QColor::fromHsv(int(seed % 360), 70 + int((seed >> 12) % 60), 240);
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
    QImage image = blankImage(size, pastel(stableHash(seed)).lighter(108));
    paintStrokes(image, art, [seed](QPainter &painter, const QPainterPath &path, qsizetype index) {
        painter.fillPath(path, pastel(stableHash(seed * 131 + quint64(index))));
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
