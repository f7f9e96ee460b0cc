#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

// The PNG file of a picture, as a server sends pictures and the draft store keeps them.
inline QByteArray pngFile(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The PNG file of a picture of one colour.
inline QByteArray filledPng(QSize size, const QColor &color, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(color);
    return pngFile(image);
}

// A PNG whose header claims size; its pixel data is one row of a 1 x 1 picture, far too little.
// What a picture bomb looks like to a reader that trusts the header.
inline QByteArray pngClaiming(QSize size)
{
    QByteArray png = filledPng({1, 1}, Qt::white, QImage::Format_ARGB32);
    // The header chunk follows the 8-byte signature: length, "IHDR", width, height, ..., CRC.
    auto putBigEndian = [&png](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char(value >> (24 - 8 * i));
    };
    putBigEndian(16, quint32(size.width()));
    putBigEndian(20, quint32(size.height()));
    quint32 crc = 0xFFFFFFFF;
    for (int i = 12; i < 29; ++i) {
        crc ^= quint8(png.at(i));
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    putBigEndian(29, ~crc);
    return png;
}
