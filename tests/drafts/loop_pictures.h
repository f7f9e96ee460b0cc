#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QRandomGenerator>

// The pictures that draft_store_helper saves in turn, made the same way in the helper and in the
// tests that check what it left. Noise, so each is hundreds of kilobytes of PNG and several
// megabytes of draft text: a write long enough to be interrupted in the middle.
namespace LoopPictures {
constexpr int count = 4;

inline QByteArray picture(int n, int side = 320)
{
    QImage image(side, side, QImage::Format_RGB32);
    // The resolution is written into the PNG; left alone it follows the kind of application.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QRandomGenerator random(quint32(n % count) + 1);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = random.generate() | 0xff000000;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
} // namespace LoopPictures
