/*
 * Decodes bytes held in memory to an image, or to a null image with a message saying why there is
 * none, and checks the claimed size before reading pixels.
 */
#include "framework/picture_decoder.h"

#include <QBuffer>
#include <QImageReader>

namespace PictureDecoder {
Decoded decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMb);
    const QSize claimed = reader.size();
    // Multiplied in 64 bits, since 65536 x 65536 would overflow an int.
    if (claimed.isValid() && qint64(claimed.width()) * claimed.height() > maxPixels)
        return {{}, QStringLiteral("%1 x %2 pixels is more than %3").arg(claimed.width()).arg(claimed.height()).arg(maxPixels)};
    QImage image = reader.read();
    if (image.isNull())
        return {{}, QStringLiteral("not a picture")};
    return {std::move(image), {}};
}
} // namespace PictureDecoder
