#include "app/modules/own_picture/picture_completeness.h"

#include <QtEndian>

namespace PictureCompleteness {
namespace {
// Writers may pad a file after its end with zero bytes (cameras, some converters).
qsizetype endWithoutPadding(const QByteArray &bytes)
{
    qsizetype end = bytes.size();
    while (end > 0 && bytes.at(end - 1) == '\0')
        --end;
    return end;
}

bool pngComplete(const QByteArray &bytes)
{
    // The last chunk: IEND, no data, and its fixed checksum.
    static const QByteArray iend = QByteArray::fromHex("0000000049454e44ae426082");
    return bytes.sliced(0, endWithoutPadding(bytes)).endsWith(iend);
}

bool jpegComplete(const QByteArray &bytes)
{
    const qsizetype end = endWithoutPadding(bytes);
    return end >= 4 && quint8(bytes.at(end - 2)) == 0xFF && quint8(bytes.at(end - 1)) == 0xD9;
}

bool gifComplete(const QByteArray &bytes)
{
    const qsizetype end = endWithoutPadding(bytes);
    return end > 0 && bytes.at(end - 1) == ';';
}

// RIFF (WebP) and BMP files state their length in their header.
bool statedLengthPresent(const QByteArray &bytes, qsizetype offset, qint64 extra)
{
    if (bytes.size() < offset + 4)
        return false;
    const qint64 stated = qFromLittleEndian<quint32>(bytes.constData() + offset) + extra;
    return stated <= bytes.size();
}
} // namespace

bool isComplete(const QByteArray &bytes, const QByteArray &format)
{
    if (format == "png")
        return pngComplete(bytes);
    if (format == "jpeg")
        return jpegComplete(bytes);
    if (format == "gif")
        return gifComplete(bytes);
    if (format == "webp")
        return statedLengthPresent(bytes, 4, 8);
    if (format == "bmp")
        return statedLengthPresent(bytes, 2, 0);
    return true;
}
} // namespace PictureCompleteness
