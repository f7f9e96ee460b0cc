#pragma once

#include <QImage>
#include <QPainter>

// The line art the engine's benchmarks color: a frame with a grid of circles inside, on a
// transparent 1080 x 1350 picture. The largest region is the frame's inside around the circles.
inline constexpr QSize circlesArtSize(1080, 1350);

inline QImage circlesLineArt()
{
    QImage art(circlesArtSize, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    QPainter painter(&art);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 6));
    painter.drawRect(QRectF(40, 40, 1000, 1270));
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 4; ++column)
            painter.drawEllipse(QPointF(180 + column * 240, 200 + row * 240), 80, 80);
    return art;
}
