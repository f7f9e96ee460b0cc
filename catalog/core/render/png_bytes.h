#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// A picture as the PNG bytes the server hands out.
inline QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
