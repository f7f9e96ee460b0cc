/*
 * Decodes a picture file, lays it on white paper, and makes from that one opaque image both the
 * transparent line art and the centred preview. The suffix chooses between the raster and SVG
 * decoders. A decoder that refuses its input fills the failure text and returns a null image,
 * which ends normalise() before either result is made.
 */
#include "line_art_normaliser.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace LineArtNormaliser {
namespace {

QImage decodeRaster(const QByteArray &bytes, const QByteArray &format, QString &failure)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    // canRead() looks at the signature only, so a file of another kind is told apart before a
    // decoder complains about it.
    const QSize claimed = reader.canRead() ? reader.size() : QSize();
    if (!claimed.isValid()) {
        failure = QStringLiteral("not a %1 picture").arg(QString::fromLatin1(format));
        return {};
    }
    // Widened to 64 bits before multiplying, as 50000 x 50000 would overflow an int. Exactly
    // maxPixels still passes, such as 8000 x 5000.
    if (qint64(claimed.width()) * claimed.height() > maxPixels) {
        failure = QStringLiteral("%1 x %2 pixels is more than %3").arg(claimed.width()).arg(claimed.height()).arg(maxPixels);
        return {};
    }
    // A sound header does not promise sound pixel data, so decoding can still fail after the
    // checks above.
    QImage image = reader.read();
    if (image.isNull())
        failure = QStringLiteral("not a %1 picture (%2)").arg(QString::fromLatin1(format), reader.errorString());
    return image;
}

QImage drawSvg(const QByteArray &bytes, const QSize &lineArtSize, QString &failure)
{
    QSvgRenderer renderer(bytes);
    const QSizeF natural = renderer.defaultSize();
    // An empty natural size has no proportions to scale from, so it is refused along with
    // unreadable input.
    if (!renderer.isValid() || natural.isEmpty()) {
        failure = QStringLiteral("not an SVG drawing");
        return {};
    }
    // Drawn at the line art's size, whatever size the drawing states.
    const QSize size = natural.scaled(lineArtSize, Qt::KeepAspectRatio).toSize().expandedTo({1, 1});
    // Both sides are at least one pixel: a 10000 x 1 drawing fitted to a width of 1080 would
    // otherwise round to a height of 0 and give a null image.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

} // namespace

QImage whiteMadeTransparent(const QImage &picture)
{
    // This format is not premultiplied, so the alpha can change while the colour channels stay as
    // they are.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const int darkest = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
            // Opaque grey 200 gets alpha 55, and pure yellow, whose blue is 0, keeps 255. Taking
            // the smaller value means a pixel never becomes more opaque than it was.
            const int alpha = std::min(qAlpha(pixel), 255 - darkest);
            line[x] = qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), alpha);
        }
    }
    return image;
}

Normalised normalise(const QByteArray &bytes, const QString &suffix, const QSize &lineArtSize, const QSize &previewSize)
{
    Normalised made;
    QImage picture;
    if (suffix == QLatin1String("svg"))
        picture = drawSvg(bytes, lineArtSize, made.failure);
    else if (suffix == QLatin1String("png") || suffix == QLatin1String("webp"))
        picture = decodeRaster(bytes, suffix.toLatin1(), made.failure);
    else if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        picture = decodeRaster(bytes, "jpeg", made.failure);
    else
        made.failure = QStringLiteral("not a picture file (%1)").arg(suffix);
    // By now a refusal has set made.failure, and both images in the result are still null.
    if (picture.isNull())
        return made;

    // A picture with transparency is read as lying on white paper.
    QImage onPaper(picture.size(), QImage::Format_RGB32);
    onPaper.fill(Qt::white);
    {
        // The inner block ends this painter before onPaper is scaled or replaced below.
        QPainter painter(&onPaper);
        painter.drawImage(0, 0, picture);
    }
    // Only ever shrinks: with a limit of 1080 x 1350, a 2160 x 2160 picture becomes 1080 x 1080,
    // while a 600 x 600 one keeps its size.
    if (onPaper.width() > lineArtSize.width() || onPaper.height() > lineArtSize.height())
        onPaper = onPaper.scaled(lineArtSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    made.lineArt = whiteMadeTransparent(onPaper);

    made.preview = QImage(previewSize, QImage::Format_RGB32);
    made.preview.fill(Qt::white);
    // Unlike the line art, the preview is also enlarged to fit. A square picture in a 400 x 500
    // preview becomes 400 x 400 and is drawn 50 pixels down, leaving equal white strips above and
    // below.
    const QImage scaled = onPaper.scaled(previewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&made.preview);
    painter.drawImage((previewSize.width() - scaled.width()) / 2, (previewSize.height() - scaled.height()) / 2, scaled);
    return made;
}

} // namespace LineArtNormaliser
