/*
 * Decodes picture bytes in steps of rising cost: the format is detected and checked against the
 * caller's list, then the claimed size is checked, and only then are the pixels read.
 */
#include "framework/core/picture_decoder.h"

#include <QBuffer>
#include <QImageReader>

namespace PictureDecoder {
const QList<QByteArray> &networkFormats()
{
    static const QList<QByteArray> formats{"png", "jpeg", "gif", "webp"};
    return formats;
}

Decoded decode(const QByteArray &bytes, const QList<QByteArray> &formats)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    // An unrecognised format is empty and passes here; read() then gives a null image.
    if (!format.isEmpty() && !formats.contains(format))
        return {{}, QStringLiteral("%1 pictures are not read").arg(QString::fromLatin1(format))};
    QImageReader reader(&buffer, format);
    // Only the reader of the format found above, never another one guessed after it fails.
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(allocationLimitMb);
    const QSize claimed = reader.size();
    // Widened to 64 bits because 70000 x 70000 is 4.9 billion, past a 32-bit int. A format that
    // states no size goes on to read() under the allocation limit.
    if (claimed.isValid() && qint64(claimed.width()) * claimed.height() > maxPixels)
        return {{}, QStringLiteral("%1 x %2 pixels is more than %3").arg(claimed.width()).arg(claimed.height()).arg(maxPixels), true};
    QImage image = reader.read();
    if (image.isNull())
        return {{}, QStringLiteral("not a picture")};
    return {std::move(image), {}};
}
} // namespace PictureDecoder
